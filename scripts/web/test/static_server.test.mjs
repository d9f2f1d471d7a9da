import assert from 'node:assert/strict';
import { mkdir, mkdtemp, rm, symlink, writeFile } from 'node:fs/promises';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { after, before, test } from 'node:test';

import { serveFolder } from './static_server.mjs';

let folder;
let server;

before(async () => {
  folder = await mkdtemp(path.join(os.tmpdir(), 'pluxo-serve-'));
  const root = path.join(folder, 'web');
  await mkdir(path.join(root, 'sub'), { recursive: true });
  await writeFile(path.join(root, 'index.html'), '<!doctype html>');
  await writeFile(path.join(root, 'pluxo.wasm'), Buffer.from([0, 0x61, 0x73, 0x6d]));
  await writeFile(path.join(root, 'pluxo.js'), '//');
  await writeFile(path.join(root, 'sub', 'a b.json'), '{}');
  await writeFile(path.join(folder, 'secret.txt'), 'outside');
  await symlink(folder, path.join(root, 'out'));
  await symlink(path.join(root, 'pluxo.js'), path.join(root, 'inside.js'));
  server = await serveFolder(root, 0);
});

after(async () => {
  await new Promise((resolve) => server.close(resolve));
  await rm(folder, { recursive: true, force: true });
});

// The request line's path is sent as it is written, with nothing normalised on the way.
function get(rawPath, method = 'GET') {
  return new Promise((resolve, reject) => {
    const request = http.request(
      { host: '127.0.0.1', port: server.address().port, path: rawPath, method },
      (response) => {
        let body = '';
        response.on('data', (chunk) => (body += chunk));
        response.on('end', () => resolve({ status: response.statusCode, type: response.headers['content-type'], body }));
      },
    );
    request.on('error', reject);
    request.end();
  });
}

test('serves the files of its folder with their types', async () => {
  const cases = [
    ['/', 200, 'text/html; charset=utf-8'],
    ['/index.html', 200, 'text/html; charset=utf-8'],
    ['/index.html?autoplay&levels=0', 200, 'text/html; charset=utf-8'],
    ['/pluxo.wasm', 200, 'application/wasm'],
    ['/pluxo.js', 200, 'text/javascript; charset=utf-8'],
    ['/sub/a%20b.json', 200, 'application/json; charset=utf-8'],
    ['/inside.js', 200, 'text/javascript; charset=utf-8'],
  ];
  for (const [url, status, type] of cases) {
    const answer = await get(url);
    assert.equal(answer.status, status, url);
    assert.equal(answer.type, type, url);
  }
});

test('answers nothing outside its folder, however the path is written', async () => {
  const outside = [
    '/../secret.txt',
    '/sub/../../secret.txt',
    '/%2e%2e/secret.txt',
    '/sub/..%2f..%2fsecret.txt',
    '/sub%2f..%2f..%2fsecret.txt',
    '/..%5csecret.txt',
    '/out/secret.txt',
    '/index.html%00.js',
    '/%ZZ',
    '/sub',
    '/sub/',
    '/missing.js',
  ];
  for (const url of outside) {
    const answer = await get(url);
    assert.equal(answer.status, 404, url);
    assert.doesNotMatch(answer.body, /outside/, url);
  }
});

test('takes only reads', async () => {
  assert.equal((await get('/index.html', 'HEAD')).status, 200);
  for (const method of ['POST', 'PUT', 'DELETE']) assert.equal((await get('/index.html', method)).status, 405, method);
});
