// "Oznacz" in the browser: the dialog filled by clicking and typing, two
// points clicked on the drawing; the marks show on the page and in the saved
// DXF, and the same session run as a script gives the same drawing.
const { test, expect } = require('@playwright/test');
const path = require('path');
const s = require('./session');

test('Oznacz: fill the dialog, click two points, close', async ({ page }) => {
  const dir = s.scratch('oznacz');
  const dxf = path.join(dir, 'served.dxf');
  const session = await s.startSession(['--out', dxf]);
  try {
    await page.goto(session.url);
    await s.waitAsk(page, 'command');
    await s.shot(page, 'oznacz-1-opened');

    await s.typeLine(page, 'Oznacz', 'dialog');
    await expect(page.locator('#cmd')).toBeDisabled();
    // Prefix "P": click into the edit, clear it and type.
    await s.clickControl(page, 8073);
    await page.keyboard.press('End');
    for (let i = 0; i < 3; ++i) await page.keyboard.press('Backspace');
    await page.keyboard.type('P');
    // Numbering on.
    await s.clickControl(page, 8079);
    await s.shot(page, 'oznacz-2-dialog-filled');

    // "Oznacz": the dialog steps aside and points are asked for.
    let n = await s.step(page);
    await s.clickControl(page, 1);
    n = await s.waitAsk(page, 'point', n);
    await expect(page.locator('#dialogs .dialog')).toHaveCount(0);
    n = await s.clickWorld(page, 100, 150, 'point');
    n = await s.clickWorld(page, 250, 80, 'point');
    await s.shot(page, 'oznacz-3-points-clicked');
    // Enter ends the points; the dialog comes back and is closed.
    await page.locator('#cmd').press('Enter');
    n = await s.waitAsk(page, 'dialog', n);
    await s.clickControl(page, 2);
    await s.waitAsk(page, 'command', n);

    // Two point entities and two texts on the page, numbered P1 and P2.
    await expect(page.locator('#ents > [data-h]')).toHaveCount(4);
    await expect(page.locator('#ents path.pt')).toHaveCount(2);
    const texts = await page.locator('#ents text').allTextContents();
    expect(texts).toContain('P1 ');
    expect(texts).toContain('P2 ');
    await s.shot(page, 'oznacz-4-marked');

    const script = await (await page.request.get(session.url.replace('/?', '/session.scr?'))).text();
    await s.endSession(page, session);

    const served = s.entities(dxf);
    expect(served).toMatch(/^MTEXT .* P1 \|x = /m);
    expect(served).toMatch(/^MTEXT .* P2 \|x = /m);
    expect(served.match(/^POINT /gm)).toHaveLength(2);
    // The same lines typed as a script give the same drawing.
    const scripted = path.join(dir, 'scripted.dxf');
    s.runScript(script, scripted);
    expect(s.entities(scripted)).toBe(served);
  } finally {
    s.stop(session);
  }
});
