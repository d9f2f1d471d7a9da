// Debian's Chromium, headless, with WebGL2 drawn by SwiftShader and nothing reaching the network.
import { accessSync, constants } from 'node:fs';
import path from 'node:path';
import puppeteer from 'puppeteer-core';

// PLUXO_CHROMIUM when set, else the first chromium on PATH; throws naming what was looked for.
export function findChromium(env = process.env) {
  if (env.PLUXO_CHROMIUM) {
    try {
      accessSync(env.PLUXO_CHROMIUM, constants.X_OK);
    } catch {
      throw new Error(`PLUXO_CHROMIUM is "${env.PLUXO_CHROMIUM}", which is not a program`);
    }
    return env.PLUXO_CHROMIUM;
  }
  for (const folder of (env.PATH ?? '').split(path.delimiter).filter(Boolean)) {
    for (const name of ['chromium', 'chromium-browser']) {
      const candidate = path.join(folder, name);
      try {
        accessSync(candidate, constants.X_OK);
        return candidate;
      } catch {}
    }
  }
  throw new Error('no chromium on PATH; install it (scripts/web/packages.txt) or set PLUXO_CHROMIUM');
}

export function chromiumFlags({ root = process.getuid?.() === 0, extra = [] } = {}) {
  return [
    ...(root ? ['--no-sandbox'] : []),
    '--disable-background-networking',
    '--disable-component-update',
    '--disable-sync',
    '--no-first-run',
    '--disable-quic',
    '--use-gl=angle',
    '--use-angle=swiftshader',
    '--enable-unsafe-swiftshader',
    ...extra,
  ];
}

// A headless browser on `userDataDir` (kept by the caller across launches).
export function launchChromium({ executablePath, userDataDir, extra = [] }) {
  return puppeteer.launch({
    executablePath,
    headless: true,
    userDataDir,
    args: chromiumFlags({ extra }),
    defaultViewport: null,
  });
}
