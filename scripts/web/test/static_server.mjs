// A static file server for the built page: GET and HEAD of files under one folder, on 127.0.0.1.
import { createReadStream } from 'node:fs';
import { realpath, stat } from 'node:fs/promises';
import http from 'node:http';
import path from 'node:path';

const MimeTypes = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.json': 'application/json; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.png': 'image/png',
  '.ico': 'image/x-icon',
  '.svg': 'image/svg+xml',
  '.txt': 'text/plain; charset=utf-8',
};

export function mimeType(file) {
  return MimeTypes[path.extname(file).toLowerCase()] ?? 'application/octet-stream';
}

// The file under `root` (a real path) that `urlPath` names, or null when it names nothing there:
// no dot segments, no encoded separators or NUL, and no link that leads out of the folder.
export async function resolveUnder(root, urlPath) {
  let decoded;
  try {
    decoded = decodeURIComponent(urlPath);
  } catch {
    return null;
  }
  if (!decoded.startsWith('/') || decoded.includes('\0') || decoded.includes('\\')) return null;
  const segments = decoded.split('/').slice(1);
  if (segments.some((s) => s === '..' || s === '.')) return null;
  if (/%2f|%5c/i.test(urlPath)) return null;
  const relative = decoded.endsWith('/') ? `${decoded}index.html` : decoded;
  let real;
  try {
    real = await realpath(path.join(root, relative));
  } catch {
    return null;
  }
  if (real !== root && !real.startsWith(root + path.sep)) return null;
  const info = await stat(real).catch(() => null);
  return info && info.isFile() ? { file: real, size: info.size } : null;
}

function refuse(response, status, text) {
  response.writeHead(status, { 'Content-Type': 'text/plain; charset=utf-8', 'Cache-Control': 'no-store' });
  response.end(`${text}\n`);
}

// Starts serving `folder` at http://127.0.0.1:`port`/; resolves to the running server.
export async function serveFolder(folder, port) {
  const root = await realpath(folder);
  const server = http.createServer(async (request, response) => {
    if (request.method !== 'GET' && request.method !== 'HEAD') return refuse(response, 405, 'method not allowed');
    let urlPath;
    try {
      urlPath = new URL(request.url, 'http://127.0.0.1').pathname;
    } catch {
      return refuse(response, 400, 'bad request');
    }
    const found = await resolveUnder(root, urlPath);
    if (!found) return refuse(response, 404, 'not found');
    response.writeHead(200, {
      'Content-Type': mimeType(found.file),
      'Content-Length': found.size,
      'Cache-Control': 'no-store',
    });
    if (request.method === 'HEAD') return response.end();
    createReadStream(found.file)
      .on('error', () => response.destroy())
      .pipe(response);
  });
  await new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, '127.0.0.1', resolve);
  });
  return server;
}
