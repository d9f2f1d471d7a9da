import assert from 'node:assert/strict';
import { test } from 'node:test';

import { allWon, isWallKey, reportDifferences, simulationSecondsPerFrame } from './reports.mjs';

const report = (changes = {}) => ({
  player: 'autoplay',
  seed: 1,
  attempts: [
    { level: 0, result: 'won', bits_swallowed: 209, frames: 1119, wall_seconds: 0.1, simulation_wall_seconds: 0.09,
      ...changes.attempt },
  ],
  totals: { won: 1, bits_swallowed: 209, frames: 1119, wall_seconds: 0.1, simulation_wall_seconds: 0.09, ...changes.totals },
});

test('a wall time is a key with the word wall', () => {
  const cases = [
    ['wall_seconds', true],
    ['simulation_wall_seconds', true],
    ['wall', true],
    ['bits_swallowed', false],
    ['walls_built', false],
    ['frames', false],
  ];
  for (const [key, wall] of cases) assert.equal(isWallKey(key), wall, key);
});

test('reports that differ only in wall times are equal', () => {
  const other = report({ attempt: { wall_seconds: 3, simulation_wall_seconds: 2 }, totals: { wall_seconds: 3 } });
  assert.deepEqual(reportDifferences(report(), other), []);
});

test('any played difference is named where it is', () => {
  const cases = [
    [{ attempt: { bits_swallowed: 208 } }, 'attempts[0].bits_swallowed: 209 vs 208'],
    [{ totals: { frames: 1120 } }, 'totals.frames: 1119 vs 1120'],
    [{ attempt: { result: 'died' } }, 'attempts[0].result: "won" vs "died"'],
    [{ attempt: { game_seconds: 1 } }, 'attempts[0]: keys level,result,bits_swallowed,frames vs level,result,bits_swallowed,frames,game_seconds'],
  ];
  for (const [changes, line] of cases) assert.deepEqual(reportDifferences(report(), report(changes)), [line]);
  const shorter = { ...report(), attempts: [] };
  assert.deepEqual(reportDifferences(report(), shorter), ['attempts: 1 entries vs 0']);
});

test('the simulation time a frame comes from the totals', () => {
  assert.equal(simulationSecondsPerFrame(report({ totals: { simulation_wall_seconds: 2, frames: 1000 } })), 0.002);
  for (const totals of [{ frames: 0 }, { simulation_wall_seconds: undefined }])
    assert.throws(() => simulationSecondsPerFrame(report({ totals })), /no simulation time/);
  assert.throws(() => simulationSecondsPerFrame({}), /no simulation time/);
});

test('a session is won when it has attempts and won them all', () => {
  assert.equal(allWon(report()), true);
  assert.equal(allWon(report({ attempt: { result: 'died' } })), false);
  assert.equal(allWon({ attempts: [] }), false);
  assert.equal(allWon(null), false);
});
