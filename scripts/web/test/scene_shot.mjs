// Finds the hole, the ball and the track in a shot of the game, and checks a shot against a
// reference shot of the same moment: each where it is in the reference, tolerant of
// antialiasing and small shifts, never pixel for pixel.

const at = (image, x, y) => {
  const i = (y * image.width + x) * 4;
  return [image.rgba[i], image.rgba[i + 1], image.rgba[i + 2]];
};

// The hole's opening is near black; the ball is white; the track is neither.
export const isHoleDark = ([r, g, b]) => r + g + b < 90;
export const isBallWhite = ([r, g, b]) => Math.min(r, g, b) >= 200;

// The connected regions (4-neighbour) of pixels that `inside` holds for, each with its pixel
// count, bounds and centre.
export function regions(image, inside) {
  const { width, height } = image;
  const label = new Int32Array(width * height).fill(-1);
  const found = [];
  const stack = [];
  for (let start = 0; start < width * height; ++start) {
    if (label[start] !== -1) continue;
    if (!inside(at(image, start % width, Math.floor(start / width)))) {
      label[start] = -2;
      continue;
    }
    const region = { count: 0, minX: width, minY: height, maxX: -1, maxY: -1, sumX: 0, sumY: 0 };
    label[start] = found.length;
    stack.push(start);
    while (stack.length) {
      const p = stack.pop();
      const x = p % width;
      const y = (p - x) / width;
      region.count += 1;
      region.sumX += x;
      region.sumY += y;
      region.minX = Math.min(region.minX, x);
      region.maxX = Math.max(region.maxX, x);
      region.minY = Math.min(region.minY, y);
      region.maxY = Math.max(region.maxY, y);
      for (const [nx, ny] of [[x - 1, y], [x + 1, y], [x, y - 1], [x, y + 1]]) {
        if (nx < 0 || ny < 0 || nx >= width || ny >= height) continue;
        const q = ny * width + nx;
        if (label[q] !== -1) continue;
        if (inside(at(image, nx, ny))) {
          label[q] = found.length;
          stack.push(q);
        } else {
          label[q] = -2;
        }
      }
    }
    region.x = region.sumX / region.count;
    region.y = region.sumY / region.count;
    region.w = region.maxX - region.minX + 1;
    region.h = region.maxY - region.minY + 1;
    found.push(region);
  }
  return found;
}

// The largest near-black filled ellipse (a disc seen from above and in front: wider than high),
// at least 0.2 % of the shot: the hole's opening. Shadows along the walls are long and thin.
export function findHole(image) {
  const least = image.width * image.height * 0.002;
  const dark = regions(image, isHoleDark).filter((r) => {
    const aspect = r.w / r.h;
    return r.count >= least && aspect > 0.8 && aspect < 2.5 && r.count / (r.w * r.h) > 0.6;
  });
  return dark.sort((a, b) => b.count - a.count)[0] ?? null;
}

// The lowest round white region of at least 0.1 % of the shot: the ball (the interface's white
// is in letters, icons and ringed digits, none of them a filled disc near the bottom).
export function findBall(image) {
  const least = image.width * image.height * 0.001;
  const round = regions(image, isBallWhite).filter((r) => {
    const aspect = r.w / r.h;
    return r.count >= least && aspect > 0.75 && aspect < 1.33 && r.count / (r.w * r.h) > 0.6;
  });
  return round.sort((a, b) => b.y - a.y)[0] ?? null;
}

// Mean colour of the square of side `side` centred on (x, y).
export function meanColour(image, x, y, side) {
  const sum = [0, 0, 0];
  let n = 0;
  const half = Math.floor(side / 2);
  for (let py = Math.round(y) - half; py <= Math.round(y) + half; ++py)
    for (let px = Math.round(x) - half; px <= Math.round(x) + half; ++px) {
      if (px < 0 || py < 0 || px >= image.width || py >= image.height) continue;
      const c = at(image, px, py);
      for (let i = 0; i < 3; ++i) sum[i] += c[i];
      ++n;
    }
  return sum.map((s) => (n ? s / n : 0));
}

// What of the reference shot `reference` the shot `shot` (the same size) shows: a list of
// failures, empty when the hole, the ball and the track are each drawn where the reference
// has them. `found` receives what was found, for the report.
export function compareShots(shot, reference, found = {}) {
  if (shot.width !== reference.width || shot.height !== reference.height)
    return [`the shot is ${shot.width}x${shot.height}, the reference ${reference.width}x${reference.height}`];
  const failures = [];
  const near = shot.width * 0.03;
  const elements = { hole: findHole, ball: findBall };
  const inReference = {};
  for (const [name, find] of Object.entries(elements)) {
    const expected = find(reference);
    const seen = find(shot);
    inReference[name] = expected;
    found[name] = seen && { x: Math.round(seen.x), y: Math.round(seen.y), pixels: seen.count };
    if (!expected) {
      failures.push(`the reference shot shows no ${name}`);
      continue;
    }
    if (!seen) {
      failures.push(`no ${name} is drawn (expected near ${Math.round(expected.x)},${Math.round(expected.y)})`);
      continue;
    }
    const distance = Math.hypot(seen.x - expected.x, seen.y - expected.y);
    const size = seen.count / expected.count;
    if (distance > near)
      failures.push(
        `the ${name} is at ${Math.round(seen.x)},${Math.round(seen.y)}, ` +
          `not near ${Math.round(expected.x)},${Math.round(expected.y)}`,
      );
    else if (size < 0.65 || size > 1.5)
      failures.push(`the ${name} covers ${seen.count} pixels, the reference's ${expected.count}`);
  }
  // The track: halfway between the hole and the ball, where nothing else lies at the start.
  const { hole, ball } = inReference;
  if (hole && ball) {
    const x = (hole.x + ball.x) / 2;
    const y = (hole.y + ball.y) / 2;
    const side = Math.max(4, Math.round(ball.w / 2));
    const expected = meanColour(reference, x, y, side);
    const seen = meanColour(shot, x, y, side);
    found.track = { x: Math.round(x), y: Math.round(y), colour: seen.map(Math.round) };
    if (seen.some((c, i) => Math.abs(c - expected[i]) > 24))
      failures.push(
        `the track at ${Math.round(x)},${Math.round(y)} is rgb(${seen.map(Math.round)}), ` +
          `the reference's rgb(${expected.map(Math.round)})`,
      );
  }
  return failures;
}
