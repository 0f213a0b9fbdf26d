// "Powierzchnia" in the browser: the curve and two points on it are picked
// by clicking; the hatch and the area labels appear on the page and in the
// saved DXF, as the same session typed as a script makes them.
const { test, expect } = require('@playwright/test');
const path = require('path');
const s = require('./session');

const kCurve = [[40, 100], [120, 160], [200, 80], [280, 140], [360, 120]];

test('Powierzchnia: click the curve and two points on it', async ({ page }) => {
  const dir = s.scratch('area');
  const dxf = path.join(dir, 'served.dxf');
  const session = await s.startSession(['--out', dxf]);
  try {
    await page.goto(session.url);
    await s.waitAsk(page, 'command');
    // The curve is typed at the command line.
    await s.typeLine(page, 'PLINE', 'point');
    for (const [x, y] of kCurve) await s.typeLine(page, x + ',' + y, 'point');
    await s.typeLine(page, '', 'command');
    await expect(page.locator('#ents > [data-h]')).toHaveCount(1);
    await s.shot(page, 'area-1-curve');

    await s.typeLine(page, 'Powierzchnia', 'entity');
    // The middle of the first segment picks the curve; its ends are the points.
    await s.clickWorld(page, 80, 130, 'point');
    await s.clickWorld(page, 40, 100, 'point');
    await s.clickWorld(page, 360, 120, 'command');
    await s.shot(page, 'area-2-measured');
    await page.locator('#extents').click();
    await s.shot(page, 'area-3-zoomed');

    // A hatch of pattern lines and the labels of the piece and of the total.
    const texts = await page.locator('#ents text').allTextContents();
    expect(texts.filter((t) => /^\d+\.\d\d$/.test(t.trim())).length).toBeGreaterThanOrEqual(2);
    const hatchLines = await page.locator('#ents path').evaluateAll(
      (paths) => Math.max(...paths.map((p) => (p.getAttribute('d').match(/M/g) || []).length)));
    expect(hatchLines).toBeGreaterThan(20);

    const script = await (await page.request.get(session.url.replace('/?', '/session.scr?'))).text();
    await s.endSession(page, session);
    const served = s.entities(dxf);
    expect(served).toMatch(/^HATCH 0 ANSI31 1$/m);
    expect(served.match(/^MTEXT /gm).length).toBeGreaterThanOrEqual(2);
    const scripted = path.join(dir, 'scripted.dxf');
    s.runScript(script, scripted);
    expect(s.entities(scripted)).toBe(served);
  } finally {
    s.stop(session);
  }
});
