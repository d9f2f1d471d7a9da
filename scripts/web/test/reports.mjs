// Autoplay reports (the JSON the game writes) side by side: what must be equal and what is timed.

// Whether a key names a wall time: one of its words is "wall" ("simulation_wall_seconds"), which
// leaves "bits_swallowed" alone.
export function isWallKey(key) {
  return key.split('_').includes('wall');
}

// The report without its wall times, at any depth.
export function withoutWallTimes(value) {
  if (Array.isArray(value)) return value.map(withoutWallTimes);
  if (value === null || typeof value !== 'object') return value;
  return Object.fromEntries(
    Object.entries(value)
      .filter(([key]) => !isWallKey(key))
      .map(([key, inner]) => [key, withoutWallTimes(inner)]),
  );
}

function describe(value) {
  return value === undefined ? 'nothing' : JSON.stringify(value);
}

// Where two reports differ once wall times are left out: up to `most` lines "path: a vs b",
// in document order; none when they are equal. Keys are compared in order as well.
export function reportDifferences(a, b, most = 10) {
  const found = [];
  const walk = (x, y, path) => {
    if (found.length >= most) return;
    if (Array.isArray(x) && Array.isArray(y)) {
      if (x.length !== y.length) found.push(`${path}: ${x.length} entries vs ${y.length}`);
      for (let i = 0; i < Math.min(x.length, y.length); ++i) walk(x[i], y[i], `${path}[${i}]`);
      return;
    }
    const isObject = (v) => v !== null && typeof v === 'object' && !Array.isArray(v);
    if (isObject(x) && isObject(y)) {
      const xKeys = Object.keys(x);
      const yKeys = Object.keys(y);
      if (xKeys.join() !== yKeys.join()) found.push(`${path}: keys ${xKeys.join(',')} vs ${yKeys.join(',')}`);
      for (const key of xKeys) if (key in y) walk(x[key], y[key], path ? `${path}.${key}` : key);
      return;
    }
    if (!Object.is(x, y)) found.push(`${path || 'report'}: ${describe(x)} vs ${describe(y)}`);
  };
  walk(withoutWallTimes(a), withoutWallTimes(b), '');
  return found;
}

// Wall seconds of simulation per frame over the whole session; throws when the report has none.
export function simulationSecondsPerFrame(report) {
  const totals = report?.totals;
  const seconds = totals?.simulation_wall_seconds;
  const frames = totals?.frames;
  if (typeof seconds !== 'number' || typeof frames !== 'number' || frames <= 0)
    throw new Error('the report has no simulation time or no frames in its totals');
  return seconds / frames;
}

// Whether every attempt of the report was won (and there was one).
export function allWon(report) {
  const attempts = report?.attempts;
  return Array.isArray(attempts) && attempts.length > 0 && attempts.every((a) => a.result === 'won');
}
