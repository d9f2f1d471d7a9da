// Plays the web build in headless Chromium and checks it against the native release game:
// the page loads and plays level 0 with the built-in player, its report is the native one
// (wall times aside), it draws the scene, it keeps the player's progress across a reload and a
// browser restart, it is small and quick enough, and bad input gets a message, not a blank page.
//
//   node web_test.mjs --web build/web --native build/release/app/pluxo --work build/web-test
import { mkdir, mkdtemp, readFile, rm, writeFile } from 'node:fs/promises';
import os from 'node:os';
import path from 'node:path';
import { parseArgs } from 'node:util';
import zlib from 'node:zlib';

import { findChromium, launchChromium } from './chromium.mjs';
import { nativeAutoplay, nativeShot } from './native_game.mjs';
import { readStatus, storedInt, waitForStatus } from './page_status.mjs';
import { decodePng } from './png.mjs';
import { allWon, reportDifferences, simulationSecondsPerFrame } from './reports.mjs';
import { compareShots } from './scene_shot.mjs';
import { serveFolder } from './static_server.mjs';

const Level = 0;
const Seed = 1;
const LevelKey = 'LevelKey';  // where the game stores the level to play next
const Width = 540;
const Height = 960;
const FirstFrameMostMs = 3000;
const CompressedMostBytes = 6 * 1000 * 1000;
const SimulationMostRatio = 2;
// Real time after the first frame before the start screen is shot: its loading overlay is gone.
const StartScreenSeconds = 5.5;
const StartScreenFrames = 330;  // the native shot's frame for the same moment (60 frames a second)

const { values: options } = parseArgs({
  options: {
    web: { type: 'string', default: 'build/web' },
    native: { type: 'string', default: 'build/release/app/pluxo' },
    work: { type: 'string', default: 'build/web-test' },
    port: { type: 'string', default: process.env.PLUXO_WEB_TEST_PORT ?? '8737' },
  },
});
const origin = `http://127.0.0.1:${options.port}`;
const results = [];
const figures = {};

function record(name, ok, detail) {
  results.push({ name, ok, detail });
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${name}: ${detail}`);
  return ok;
}

// Runs one check; a thrown error fails it with its message. Resolves to whether it passed.
async function check(name, body) {
  try {
    const detail = await body();
    return record(name, true, detail ?? 'as expected');
  } catch (error) {
    return record(name, false, error?.message ?? String(error));
  }
}

function expect(condition, message) {
  if (!condition) throw new Error(message);
}

// A new tab that counts the page's uncaught errors and aborts into `errors`.
async function openTab(browser, errors, prepare) {
  const page = await browser.newPage();
  await page.setViewport({ width: Width, height: Height, deviceScaleFactor: 1, isMobile: true, hasTouch: true });
  // What is thrown need not be an Error: the text of whatever it is.
  page.on('pageerror', (error) => errors.push(`uncaught: ${String(error?.message ?? error).split('\n')[0]}`));
  page.on('console', (message) => {
    const text = message.text();
    if (/^(Uncaught|Aborted\(|RuntimeError)/.test(text)) errors.push(`console: ${text.split('\n')[0]}`);
  });
  if (prepare) await prepare(page);
  return page;
}

// The page's last frame may be drawn in the task that said the session is done: two animation
// frames later it has been presented.
async function shoot(page, file) {
  await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
  const bytes = await page.screenshot({ type: 'png', path: file });
  return decodePng(bytes);
}

async function compressedSize() {
  const sizes = {};
  let total = 0;
  for (const name of ['pluxo.wasm', 'pluxo.data', 'pluxo.js']) {
    const bytes = await readFile(path.join(options.web, name));
    const packed = zlib.gzipSync(bytes, { level: 9 }).length;
    sizes[name] = { bytes: bytes.length, gzip: packed };
    total += packed;
  }
  figures.size = { files: sizes, gzip_total: total, gzip_most: CompressedMostBytes };
  expect(total <= CompressedMostBytes, `${total} bytes gzipped, more than ${CompressedMostBytes}`);
  return `${(total / 1e6).toFixed(2)} MB gzipped (at most ${CompressedMostBytes / 1e6} MB)`;
}

async function main() {
  await mkdir(options.work, { recursive: true });
  const work = path.resolve(options.work);
  const nativeData = path.join(work, 'native-data');
  await rm(nativeData, { recursive: true, force: true });
  const userDataDir = await mkdtemp(path.join(os.tmpdir(), 'pluxo-web-test-'));
  const errors = [];
  let server;
  let browser;
  try {
    await check('size', compressedSize);

    let nativeReport = null;
    let reference = null;
    await check('native autoplay', async () => {
      nativeReport = await nativeAutoplay({
        program: options.native, dataDir: nativeData, levels: `${Level}-${Level}`, seed: Seed,
        reportPath: path.join(work, 'native-report.json'),
      });
      expect(allWon(nativeReport), 'the native player did not win level 0');
      return `won level ${Level} in ${nativeReport.totals.frames} frames`;
    });
    await check('native start screen', async () => {
      reference = decodePng(await nativeShot({
        program: options.native, dataDir: nativeData, seed: Seed, frames: StartScreenFrames,
        width: Width, height: Height, shotPath: path.join(work, 'native-start.png'),
      }));
      return `${path.join(options.work, 'native-start.png')}`;
    });

    try {
      server = await serveFolder(options.web, Number(options.port));
    } catch (error) {
      record('serve', false, `cannot serve ${options.web} on ${origin}: ${error.message}`);
      return;
    }
    const executablePath = findChromium();
    browser = await launchChromium({ executablePath, userDataDir });
    record('browser', true, `${await browser.version()} (${executablePath})`);

    // Autoplay on the page.
    const page = await openTab(browser, errors);
    const navigated = await check('page loads', async () => {
      const response = await page.goto(`${origin}/index.html?autoplay&levels=${Level}&seed=${Seed}`, {
        waitUntil: 'load',
      });
      expect(response && response.ok(), `index.html answered ${response?.status()}`);
    });
    if (!navigated) return;
    await check('first frame', async () => {
      const status = await waitForStatus(page, 'the first frame', (s) => typeof s.firstFrameMs === 'number', 30);
      figures.first_frame_ms = status.firstFrameMs;
      return `${status.firstFrameMs.toFixed(0)} ms after navigation`;
    });
    let webReport = null;
    const played = await check('autoplay', async () => {
      const status = await waitForStatus(page, 'the end of the session', (s) => s.state === 'done', 600);
      webReport = JSON.parse(status.report);
      await writeFile(path.join(work, 'web-report.json'), `${JSON.stringify(webReport, null, 2)}\n`);
      expect(allWon(webReport), `the player did not win: ${JSON.stringify(webReport.attempts?.map((a) => a.result))}`);
      expect(status.exitCode === 0, `exit code ${status.exitCode}`);
      return `won level ${Level} in ${webReport.totals.frames} frames`;
    });
    if (played && nativeReport) {
      await check('same report as native', async () => {
        const differences = reportDifferences(webReport, nativeReport);
        figures.reports_equal = differences.length === 0;
        expect(differences.length === 0, `web vs native, wall times aside:\n    ${differences.join('\n    ')}`);
        return 'equal, wall times aside';
      });
      await check('simulation speed', async () => {
        const web = simulationSecondsPerFrame(webReport);
        const native = simulationSecondsPerFrame(nativeReport);
        const ratio = web / native;
        figures.simulation = {
          web_ms_per_frame: web * 1000, native_ms_per_frame: native * 1000, ratio, ratio_most: SimulationMostRatio,
        };
        return `${(web * 1000).toFixed(3)} ms a frame on the page, ${(native * 1000).toFixed(3)} ms natively: ${ratio.toFixed(2)}x`;
      });
    }
    if (played)
      await check('scene drawn after autoplay', async () => {
        const shot = await shoot(page, path.join(work, 'web-done.png'));
        return checkShot(shot, reference, 'done');
      });
    let stored = null;
    await check('progress kept on reload', async () => {
      // What is saved survives: the reload comes once the page says its changes are stored.
      const saved = await page.evaluate(() =>
        typeof window.pluxo?.saved === 'function'
          ? Promise.race([window.pluxo.saved(), new Promise((r) => setTimeout(() => r('timeout'), 30000))])
          : 'no saved()');
      expect(saved === true, `window.pluxo.saved() answered ${saved}`);
      await page.goto(`${origin}/index.html?seed=${Seed}`, { waitUntil: 'load' });
      await waitForStatus(page, 'the game running', (s) => s.state === 'running', 60);
      stored = await storedInt(page, LevelKey);
      figures.stored_level = stored;
      expect(Number.isInteger(stored) && stored > Level, `storedInt("${LevelKey}") is ${stored}, not past ${Level}`);
      return `storedInt("${LevelKey}") is ${stored}`;
    });
    await check('scene drawn at the start', async () => {
      const status = await readStatus(page);
      const since = await page.evaluate((first) => performance.now() - first, status.firstFrameMs ?? 0);
      if (since < StartScreenSeconds * 1000) await new Promise((r) => setTimeout(r, StartScreenSeconds * 1000 - since));
      const shot = await shoot(page, path.join(work, 'web-start.png'));
      return checkShot(shot, reference, 'start');
    });
    await page.close();
    await browser.close();
    browser = null;

    browser = await launchChromium({ executablePath, userDataDir });
    await check('progress kept across a browser restart', async () => {
      const again = await openTab(browser, errors);
      await again.goto(`${origin}/index.html?seed=${Seed}`, { waitUntil: 'load' });
      await waitForStatus(again, 'the game running', (s) => s.state === 'running', 60);
      const level = await storedInt(again, LevelKey);
      expect(level === stored, `storedInt("${LevelKey}") is ${level}, was ${stored} before the browser closed`);
      await again.close();
      return `storedInt("${LevelKey}") is still ${level}`;
    });
    await check('progress kept through reloads while the game writes', async () => {
      const tab = await openTab(browser, errors);
      for (let round = 0; round < 5; ++round) {
        await tab.goto(`${origin}/index.html?seed=${Seed}`, { waitUntil: 'load' });
        await waitForStatus(tab, 'the game running', (s) => s.state === 'running', 60);
      }
      const level = await storedInt(tab, LevelKey);
      await tab.close();
      expect(level === stored, `storedInt("${LevelKey}") is ${level}, was ${stored} before the reloads`);
      return `storedInt("${LevelKey}") is still ${level} after 5 reloads at the start`;
    });
    await check('storage full after the start', () => {
      const lines = [];
      const prepare = async (page) => {
        page.on('console', (message) => lines.push(...message.text().split('\n')));
        await withFullStorage(page);
      };
      return badInput(browser, errors, 'a full storage', prepare, async (page, status) => {
        expect(status.storage === 'persistent', `storage "${status.storage}"`);
        const played = await waitForStatus(page, 'the session playing on', (s) => s.state === 'done', 600);
        expect(allWon(JSON.parse(played.report)), 'the player did not win with the storage full');
        const failures = lines.filter((line) => line.includes('[Storage] Cannot save'));
        expect(failures.length === 1, `${failures.length} lines say a save failed, not one`);
        return `plays on; logged once: ${failures[0]}`;
      }, `?autoplay&levels=${Level}&seed=${Seed}`);
    });

    await check('no WebGL2', () => badInput(browser, errors, 'no WebGL2', withoutWebGl2, async (page, status) => {
      expect(status.state === 'failed', `state "${status.state}"`);
      await expectMessageShown(page, status);
      return `"${status.message}"`;
    }));
    await check('storage refused', () => badInput(browser, errors, 'storage refused', withoutIndexedDb, async (page, status) => {
      expect(status.storage === 'memory', `storage "${status.storage}"`);
      await expectMessageShown(page, status);
      // The game plays on: it draws and keeps running.
      await waitForStatus(page, 'a frame without saving', (s) => typeof s.firstFrameMs === 'number', 60);
      await new Promise((resolve) => setTimeout(resolve, 3000));
      const later = await readStatus(page);
      expect(later.state === 'running', `state "${later.state}" 3 s after its first frame`);
      return `plays on, "${status.message}"`;
    }));

    record('page errors', errors.length === 0, errors.length ? errors.slice(0, 10).join('; ') : 'none');
  } finally {
    if (browser) await browser.close().catch(() => {});
    if (server) await new Promise((resolve) => server.close(resolve));
    await rm(userDataDir, { recursive: true, force: true });
    await writeSummary();
  }
}

function checkShot(shot, reference, moment) {
  expect(reference, 'no native shot to compare with');
  const found = {};
  const failures = compareShots(shot, reference, found);
  figures[`shot_${moment}`] = found;
  expect(failures.length === 0, failures.join('; '));
  return `hole at ${found.hole.x},${found.hole.y}, ball at ${found.ball.x},${found.ball.y}, track rgb(${found.track.colour})`;
}

// Before the page's own script: WebGL2 is not there (other contexts still are).
async function withoutWebGl2(page) {
  await page.evaluateOnNewDocument(() => {
    const getContext = HTMLCanvasElement.prototype.getContext;
    HTMLCanvasElement.prototype.getContext = function (type, ...rest) {
      return type === 'webgl2' ? null : getContext.call(this, type, ...rest);
    };
  });
}

// Before the page's own script: every IndexedDB open fails, as in a private window.
async function withoutIndexedDb(page) {
  await page.evaluateOnNewDocument(() => {
    const refuse = () => {
      throw new DOMException('IndexedDB is refused here', 'SecurityError');
    };
    Object.defineProperty(IDBFactory.prototype, 'open', { value: refuse });
  });
}

// Before the page's own script: the data folder's saves find IndexedDB full (the check that it
// can be written at all still passes).
async function withFullStorage(page) {
  await page.evaluateOnNewDocument(() => {
    const put = IDBObjectStore.prototype.put;
    IDBObjectStore.prototype.put = function (...args) {
      if (this.name === 'FILE_DATA') throw new DOMException('the quota is used up', 'QuotaExceededError');
      return put.apply(this, args);
    };
  });
}

async function expectMessageShown(page, status) {
  expect(typeof status.message === 'string' && status.message.length > 0, 'window.pluxo.message is empty');
  const text = await page.evaluate(() => document.body.innerText);
  expect(text.includes(status.message), `the page does not show "${status.message}"`);
}

// Opens the page in a fresh tab prepared by `prepare` and hands it to `judge` once it settles
// (running, done or failed); the tab's page errors count like any other's.
async function badInput(browser, errors, what, prepare, judge, query = '') {
  const page = await openTab(browser, errors, prepare);
  try {
    await page.goto(`${origin}/index.html${query}`, { waitUntil: 'load' });
    const status = await waitForStatus(page, `the page's answer to ${what}`,
      (s) => ['running', 'done', 'failed'].includes(s.state), 60);
    return await judge(page, status);
  } finally {
    await page.close();
  }
}

async function writeSummary() {
  const failed = results.filter((r) => !r.ok);
  const summary = { passed: failed.length === 0, checks: results, figures };
  await mkdir(options.web, { recursive: true });
  await writeFile(path.join(options.web, 'test-report.json'), `${JSON.stringify(summary, null, 2)}\n`);
  const row = (name, value) => console.log(`  ${name.padEnd(34)} ${value}`);
  console.log('\nweb test summary');
  if (figures.size) row('size (gzip -9, wasm + data + js)', `${(figures.size.gzip_total / 1e6).toFixed(2)} MB`);
  // Timings are figures against their targets, reported here; a busy machine does not fail the test.
  const target = (met, text) => `${text} (target ${met ? 'met' : 'MISSED'})`;
  if (figures.first_frame_ms !== undefined)
    row('first frame after navigation', target(figures.first_frame_ms <= FirstFrameMostMs,
      `${figures.first_frame_ms.toFixed(0)} ms, at most ${FirstFrameMostMs}`));
  if (figures.simulation) {
    row('simulation a frame, page', `${figures.simulation.web_ms_per_frame.toFixed(3)} ms`);
    row('simulation a frame, native release', `${figures.simulation.native_ms_per_frame.toFixed(3)} ms`);
    row('page / native', target(figures.simulation.ratio <= SimulationMostRatio,
      `${figures.simulation.ratio.toFixed(2)}x, at most ${SimulationMostRatio}x`));
  }
  if (figures.reports_equal !== undefined) row('report equal to native', figures.reports_equal ? 'yes' : 'no');
  if (figures.stored_level !== undefined) row('stored level after the win', `${figures.stored_level}`);
  console.log(`${results.length - failed.length} passed, ${failed.length} failed`);
  process.exitCode = failed.length === 0 ? 0 : 1;
}

try {
  await main();
} catch (error) {
  record('driver', false, error?.stack ?? String(error));
  await writeSummary();
}
