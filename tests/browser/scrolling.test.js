// The wheel over a dialog in the browser: the page sends it to the control
// under the pointer, so that the chart dialog's points grid and its settings
// tree scroll to rows that do not fit, as they would under a hand in the
// CAD program.
const { test, expect } = require('@playwright/test');
const s = require('./session');

test('the wheel scrolls the points grid and the settings tree', async ({ page }) => {
  const session = await s.startSession();
  try {
    await page.goto(session.url);
    await s.waitAsk(page, 'command');
    await s.typeLine(page, 'Grafon', 'dialog');
    const texts = async () => (await s.dialogTexts(page)).map((t) => t.text);

    // "Losuj punkty" fills more rows than the grid shows; the last ones and
    // the "*" button come into view with the wheel over the grid.
    await s.clickControl(page, 8047);
    await expect.poll(texts).toContain('0.0000');
    expect(await texts()).not.toContain('100.0000');
    const grid = await s.controlBox(page, 8004);
    await page.mouse.move(grid.x + grid.width / 2, grid.y + grid.height / 2);
    await page.mouse.wheel(0, 2000);
    await expect.poll(texts).toContain('100.0000');
    await expect.poll(async () => (await s.controlBox(page, 99)).height).toBeGreaterThan(0);
    await s.shot(page, 'scrolling-1-grid-at-its-end');
    // Back up: the first rows again.
    await page.mouse.wheel(0, -2000);
    await expect.poll(texts).not.toContain('100.0000');

    // The settings tree, unfolded whole, scrolled to its last item.
    await s.clickAt(page, 8000, 90, 10);
    await s.clickControl(page, 8013);
    await expect.poll(texts).toContain('Oś Y');
    expect(await texts()).not.toContain('Opis osi Z:');
    const tree = await s.controlBox(page, 8081);
    await page.mouse.move(tree.x + tree.width / 2, tree.y + tree.height / 2);
    await page.mouse.wheel(0, 5000);
    await expect.poll(texts).toContain('Opis osi Z:');
    await s.shot(page, 'scrolling-2-tree-at-its-end');

    await s.clickControl(page, 2);
    await s.waitAsk(page, 'command');
    await s.endSession(page, session);
  } finally {
    s.stop(session);
  }
});
