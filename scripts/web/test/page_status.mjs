// Reads the page's status object (window.pluxo) from a puppeteer page.

// A copy of window.pluxo's fields, or null while the page has none.
export function readStatus(page) {
  return page.evaluate(() => {
    const p = window.pluxo;
    if (!p) return null;
    return {
      state: p.state,
      firstFrameMs: p.firstFrameMs,
      report: p.report,
      exitCode: p.exitCode,
      message: p.message,
      storage: p.storage,
    };
  });
}

// window.pluxo.storedInt(key): the preference store's int, or null.
export function storedInt(page, key) {
  return page.evaluate((k) => (window.pluxo && typeof window.pluxo.storedInt === 'function' ? window.pluxo.storedInt(k) : undefined), key);
}

// Polls the status until `holds(status)`; resolves to that status, or throws after `seconds`
// naming `what` and the last status seen.
export async function waitForStatus(page, what, holds, seconds) {
  const until = Date.now() + seconds * 1000;
  let last = null;
  for (;;) {
    last = await readStatus(page);
    if (last && holds(last)) return last;
    if (last && last.state === 'failed' && !holds(last))
      throw new Error(`the page failed while waiting for ${what}: ${last.message || '(no message)'}`);
    if (Date.now() > until) {
      const seen = last ? `state "${last.state}", message "${last.message ?? ''}"` : 'no window.pluxo';
      throw new Error(`${what} did not come within ${seconds} s (${seen})`);
    }
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
}
