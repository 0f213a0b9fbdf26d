// The file dialog on the page works as a file dialog under a hand: a click
// on a folder enters it, ".." goes up, a file is taken from the folder
// shown, and a folder of many entries is listed sorted, saying how many
// were left out.
const { test, expect } = require('@playwright/test');
const fs = require('fs');
const path = require('path');
const s = require('./session');

test('the file dialog enters folders and loads a file from one', async ({ page }) => {
  const dir = s.scratch('files');
  fs.mkdirSync(path.join(dir, 'pomiary'));
  fs.writeFileSync(path.join(dir, 'pomiary', 'seria.csv'), 'X;Y;Z;Opis\n1;2;0;alfa\n3;4;0;beta\n');
  const many = path.join(dir, 'wiele');
  fs.mkdirSync(many);
  // 510 files written in reverse order: the first 500 by name are listed.
  for (let i = 509; i >= 0; --i) fs.writeFileSync(path.join(many, 'f' + String(i).padStart(3, '0') + '.csv'), '');
  const session = await s.startSession();
  try {
    await page.goto(session.url);
    let n = await s.waitAsk(page, 'command');
    n = await s.typeLine(page, 'Grafon', 'dialog');
    await s.clickControl(page, 8043);
    n = await s.waitAsk(page, 'filedialog', n);
    const rows = page.locator('#box .files div');
    // A folder typed with "/" is listed, not answered.
    await page.locator('#filename').fill(many + '/');
    await page.locator('#fileok').click();
    await expect(page.locator('#filefolder')).toContainText(many);
    await expect(rows.nth(1)).toHaveText('f000.csv');  // after ".."
    await expect(page.locator('#box .files .more')).toHaveText('… and 10 more, not listed: type the name');
    // Up to the scratch folder, into "pomiary", the file picked.
    await rows.filter({ hasText: /^\.\.$/ }).click();
    await expect(page.locator('#filefolder')).toHaveText(dir + '  (*.csv)');
    await rows.filter({ hasText: /^pomiary$/ }).click();
    await expect(page.locator('#filefolder')).toContainText(path.join(dir, 'pomiary'));
    await rows.filter({ hasText: /^seria\.csv$/ }).click();
    await expect(page.locator('#filename')).toHaveValue('seria.csv');
    await page.locator('#fileok').click();
    n = await s.waitAsk(page, 'dialog', n);
    await expect.poll(async () => (await s.dialogTexts(page)).map((t) => t.text)).toContain('alfa');
    await expect(page.locator('#transcript')).not.toContainText('nie można');
    await s.clickControl(page, 2);
    await s.waitAsk(page, 'command', n);
    await s.endSession(page, session);
  } finally {
    s.stop(session);
  }
});
