// "Grafon" in the browser: points typed into the grid, a CSV file loaded
// through the file dialog, tabs switched, a colour picked in the colour
// dialog, the main X grid's unit changed in the settings tree, and the
// whole chart drawn by clicking its insertion point; the
// chart appears on the page and in the saved DXF, as the same session run
// as a script makes it.
const { test, expect } = require('@playwright/test');
const path = require('path');
const s = require('./session');

const csv = path.resolve(__dirname, '../../examples/data/pomiar.csv');

test('Grafon: grid, data file, tabs, colour, a setting, the whole chart', async ({ page }) => {
  const dir = s.scratch('grafon');
  const dxf = path.join(dir, 'served.dxf');
  const session = await s.startSession(['--out', dxf]);
  try {
    await page.goto(session.url);
    let n = await s.waitAsk(page, 'command');
    n = await s.typeLine(page, 'Grafon', 'dialog');
    await s.shot(page, 'grafon-1-dialog');

    // Series 1: "*" adds a row; its X cell opens the editor; Tab walks on.
    const starBefore = await s.controlBox(page, 99);
    await s.clickControl(page, 99);
    await expect.poll(async () => (await s.controlBox(page, 99)).y).toBeGreaterThan(starBefore.y);
    const row = (await s.controlBox(page, 99)).y - starBefore.y;
    const grid = await s.controlBox(page, 8004);
    await page.mouse.click(grid.x + 20 + 35, starBefore.y + row / 2);
    await s.keys(page, '0', 'Tab', '1.5', 'Tab', '0', 'Tab', 'start', 'Tab',
               '10', 'Tab', '4', 'Tab', 'Tab', 'Tab',
               '20', 'Tab', '3.2', 'Tab', '0', 'Tab', 'koniec', 'Enter');
    await s.shot(page, 'grafon-2-grid-typed');

    // Series 2: its tab, then the data file through the file dialog.
    await s.clickAt(page, 8085, 60, 10);
    n = await s.step(page);
    await s.clickControl(page, 8043);
    n = await s.waitAsk(page, 'filedialog', n);
    await expect(page.locator('#box .files')).toBeVisible();
    await page.locator('#filename').fill(csv);
    await s.shot(page, 'grafon-3-file-dialog');
    await page.locator('#fileok').click();
    n = await s.waitAsk(page, 'dialog', n);
    // Its colour from the colour dialog's palette.
    await s.clickControl(page, 8097);
    n = await s.waitAsk(page, 'color', n);
    await expect(page.locator('#box .palette button')).toHaveCount(255);
    await s.shot(page, 'grafon-4-colour-dialog');
    await page.locator('#box .palette button[data-index="3"]').click();
    n = await s.waitAsk(page, 'dialog', n);
    await s.shot(page, 'grafon-5-series-loaded');

    // The settings page: the tree opened by its button, the main X grid's
    // unit pressed, 5 typed over its 10 and Enter; then the data page again.
    await s.clickAt(page, 8000, 90, 10);
    await s.clickControl(page, 8013);
    expect(await s.clickText(page, 'Jednostka X:')).toBe('Jednostka X:10.000000');
    await s.keys(page, '5');
    await s.shot(page, 'grafon-6-settings-typing');
    await s.keys(page, 'Enter');
    await expect.poll(async () => (await s.dialogTexts(page)).map((t) => t.text))
      .toContain('Jednostka X:5');
    await s.shot(page, 'grafon-7-settings-changed');
    await s.clickAt(page, 8000, 20, 10);

    // The whole chart, at a clicked insertion point.
    n = await s.step(page);
    await s.clickControl(page, 8090);
    n = await s.waitAsk(page, 'point', n);
    await s.clickWorld(page, 60, 40, 'dialog');
    await s.shot(page, 'grafon-8-chart-drawn');
    n = await s.step(page);
    await s.clickControl(page, 2);
    await s.waitAsk(page, 'command', n);
    await s.shot(page, 'grafon-9-closed');

    const shown = await page.locator('#ents > [data-h]').count();
    expect(shown).toBeGreaterThan(30);
    const texts = await page.locator('#ents text').allTextContents();
    expect(texts.join(' ')).toContain('start');
    // The X labels step by the changed unit: 15 and 25 are labelled, which
    // the default unit of 10 never labels.
    expect(texts).toContain('15');
    expect(texts).toContain('25');

    const script = await (await page.request.get(session.url.replace('/?', '/session.scr?'))).text();
    await s.endSession(page, session);
    const served = s.entities(dxf);
    expect(served.split('\n').length).toBeGreaterThan(30);
    expect(served).toMatch(/^MTEXT .* start/m);
    expect(served).toMatch(/^MTEXT .* 15$/m);
    // The main X grid: its vertical lines stand 5 apart, the changed unit.
    const gridX = s.lines(dxf)
      .filter((l) => l.linetype === 'HIDDEN' && Math.abs(l.start[0] - l.end[0]) < 1e-9)
      .map((l) => l.start[0]).sort((a, b) => a - b);
    expect(gridX.length).toBeGreaterThanOrEqual(6);
    for (let i = 1; i < gridX.length; ++i) expect(gridX[i] - gridX[i - 1]).toBeCloseTo(5, 6);
    const scripted = path.join(dir, 'scripted.dxf');
    s.runScript(script, scripted);
    expect(s.entities(scripted)).toBe(served);
    expect(s.lines(scripted)).toEqual(s.lines(dxf));
  } finally {
    s.stop(session);
  }
});
