// The README's picture of cadhost --serve never goes stale: made again by
// screenshot.js from a fresh session, it is compared with docs/serve.png.
// The share of pixels allowed to differ is larger than for the drawn
// pictures: the hover moves a browser session logs in its transcript vary a
// little from run to run, while a changed dialog or drawing moves far more.
const { test, expect } = require('@playwright/test');
const { execFileSync, spawnSync } = require('child_process');
const fs = require('fs');
const path = require('path');

const root = path.resolve(__dirname, '../..');

test('docs/serve.png matches a fresh browser session', async () => {
  test.setTimeout(120000);
  const build = path.resolve(path.dirname(process.env.CADHOST || path.join(root, 'build/bin/cadhost')), '..');
  const outDir = process.env.OUT_DIR || path.join(__dirname, 'test-results');
  fs.mkdirSync(outDir, { recursive: true });
  const fresh = path.join(outDir, 'serve.png');
  execFileSync('node', [path.join(__dirname, 'screenshot.js'), build, fresh], { stdio: 'pipe' });
  const compare = spawnSync('/usr/bin/python3',
                            [path.join(root, 'scripts/compare_png.py'), fresh,
                             path.join(root, 'docs/serve.png'), '0.006'],
                            { encoding: 'utf8' });
  expect(compare.status, 'run bash scripts/pictures.sh and commit docs/: ' + compare.stdout).toBe(0);
});
