// A selection made on the page: "Aproksymacja" takes points by a window
// dragged around them and one more by a click, ended by Enter.
const { test, expect } = require('@playwright/test');
const path = require('path');
const s = require('./session');

test('Aproksymacja: points chosen by a dragged window and a click', async ({ page }) => {
  const dir = s.scratch('selection');
  const dxf = path.join(dir, 'served.dxf');
  const session = await s.startSession(['--out', dxf]);
  try {
    await page.goto(session.url);
    await s.waitAsk(page, 'command');
    for (const p of ['100,100', '150,130', '200,150', '300,210']) {
      await s.typeLine(page, 'POINT', 'point');
      await s.typeLine(page, p, 'command');
    }
    let n = await s.typeLine(page, 'Aproksymacja', 'selection');
    // A window from left to right around the first three points.
    const a = await s.pixelOf(page, 80, 90), b = await s.pixelOf(page, 220, 170);
    await page.mouse.move(a.x, a.y);
    await page.mouse.down();
    await page.mouse.move((a.x + b.x) / 2, (a.y + b.y) / 2, { steps: 4 });
    await page.mouse.move(b.x, b.y, { steps: 4 });
    await s.shot(page, 'selection-1-window');
    await page.mouse.up();
    n = await s.waitAsk(page, 'selection', n);
    await expect(page.locator('#transcript')).toContainText('3 found');
    n = await s.clickWorld(page, 300, 210, 'selection');
    await expect(page.locator('#transcript')).toContainText('1 found');
    await page.locator('#cmd').press('Enter');
    await s.waitAsk(page, 'command', n);
    await s.shot(page, 'selection-2-fitted');

    const script = await (await page.request.get(session.url.replace('/?', '/session.scr?'))).text();
    expect(script).toMatch(/^W [-\d.]+,[-\d.]+ [-\d.]+,[-\d.]+$/m);
    await s.endSession(page, session);
    const served = s.entities(dxf);
    expect(served).toMatch(/^LINE /m);
    const scripted = path.join(dir, 'scripted.dxf');
    s.runScript(script, scripted);
    expect(s.entities(scripted)).toBe(served);
  } finally {
    s.stop(session);
  }
});
