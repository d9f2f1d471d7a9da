// The native release game run beside the page: the same autoplay session, and a shot of the
// start screen that follows it.
import { execFile } from 'node:child_process';
import { readFile } from 'node:fs/promises';
import path from 'node:path';
import { promisify } from 'node:util';

const run = promisify(execFile);

async function pluxo(program, args, env = {}) {
  try {
    return await run(program, args, { env: { ...process.env, ...env }, maxBuffer: 64 * 1024 * 1024 });
  } catch (error) {
    const lines = `${error.stderr ?? ''}`.trim().split('\n').slice(-5).join('\n');
    throw new Error(`${path.basename(program)} ${args.join(' ')} failed (${error.code ?? error.signal}):\n${lines}`);
  }
}

// Plays `levels` with `seed` headless in `dataDir`; resolves to the report it writes.
export async function nativeAutoplay({ program, dataDir, levels, seed, reportPath }) {
  await pluxo(program, [
    '--headless', '--autoplay', '--levels', levels, '--seed', String(seed),
    '--data-dir', dataDir, '--report', reportPath,
  ]);
  return JSON.parse(await readFile(reportPath, 'utf8'));
}

// Starts the game offscreen on the progress in `dataDir` and shoots frame `frames`.
export async function nativeShot({ program, dataDir, seed, frames, width, height, shotPath }) {
  await pluxo(
    program,
    ['--offscreen', '--data-dir', dataDir, '--seed', String(seed), '--size', `${width}x${height}`,
      '--frames', String(frames), '--screenshot', shotPath],
    { SDL_VIDEODRIVER: 'offscreen' },
  );
  return readFile(shotPath);
}
