// Message boxes answered on the page, and the ways a session ends — a
// signal (Ctrl+C, kill, the terminal closed, Ctrl+\) and the page closing —
// each saving the drawing.
const { test, expect } = require('@playwright/test');
const fs = require('fs');
const path = require('path');
const s = require('./session');

test('a message box is shown and answered on the page', async ({ page }) => {
  const dir = s.scratch('box');
  // A registry without the module's key: "Rirudir" shows two error boxes.
  const reg = path.join(dir, 'nokey.reg');
  fs.writeFileSync(reg, 'Windows Registry Editor Version 5.00\r\n\r\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Other]\r\n');
  const session = await s.startSession(['--registry', reg]);
  try {
    await page.goto(session.url);
    let n = await s.waitAsk(page, 'command');
    n = await s.typeLine(page, 'Rirudir', 'messagebox');
    await expect(page.locator('#box .caption')).toHaveText('Błąd podczas operacji na rejestrach');
    await expect(page.locator('#cmd')).toBeDisabled();
    await s.shot(page, 'box-1-message-box');
    await page.locator('#box button[data-answer="OK"]').click();
    n = await s.waitAsk(page, 'messagebox', n);
    await page.keyboard.press('Enter');  // the default button has the focus
    await s.waitAsk(page, 'command', n);
    await expect(page.locator('#box')).toBeHidden();
    await expect(page.locator('#transcript')).toContainText('Registry read failed');
    await s.endSession(page, session);
  } finally {
    s.stop(session);
  }
});

for (const how of ['SIGINT', 'SIGTERM', 'SIGHUP', 'SIGQUIT', 'QUIT', 'End session', 'closing the page']) {
  test('the session ends cleanly on ' + how + ' and saves the drawing', async ({ page }) => {
    const dir = s.scratch('end');
    const dxf = path.join(dir, 'saved.dxf');
    // A closed page ends the session once no page took it over for a second.
    const session = await s.startSession(['--out', dxf, '--grace', '1']);
    try {
      await page.goto(session.url);
      await s.waitAsk(page, 'command');
      await s.typeLine(page, 'LINE', 'point');
      await s.typeLine(page, '0,0', 'point');
      await s.typeLine(page, '30,40', 'point');  // a point still waits
      if (how === 'closing the page') {
        await page.close();
      } else {
        if (how.startsWith('SIG')) {
          session.child.kill(how);
        } else if (how === 'QUIT') {
          await page.locator('#cmd').fill('quit');
          await page.locator('#cmd').press('Enter');
        } else {
          // Asked first: a "no" keeps the session, a "yes" ends it.
          page.once('dialog', (dialog) => dialog.dismiss());
          await page.locator('#end').click();
          await s.typeLine(page, '30,40', 'point');
          page.once('dialog', (dialog) => dialog.accept());
          await page.locator('#end').click();
        }
        await expect(page.locator('#notice'))
          .toHaveText('The session has ended. Run cadhost --serve again for a new session.');
        // Nothing on the ended page works any more.
        await expect(page.locator('#end')).toBeDisabled();
        await expect(page.locator('#dxf')).not.toHaveAttribute('href', /./);
      }
      expect(await session.exited).toBe(0);
      // After the "no" to End session one more line was drawn.
      expect(s.entities(dxf)).toBe(how === 'End session' ? 'LINE 0\nLINE 0\n' : 'LINE 0\n');
    } finally {
      s.stop(session);
    }
  });
}

// A save that fails at the end (the target became a folder meanwhile) is
// shown on the page, and the drawing is kept in a recovery file beside it.
test('a failed save at the end is shown and the drawing kept beside it', async ({ page }) => {
  const dir = s.scratch('failed-save');
  const dxf = path.join(dir, 'saved.dxf');
  const session = await s.startSession(['--out', dxf]);
  try {
    await page.goto(session.url);
    await s.waitAsk(page, 'command');
    await s.typeLine(page, 'LINE', 'point');
    await s.typeLine(page, '0,0', 'point');
    await s.typeLine(page, '30,40', 'point');
    await s.typeLine(page, '', 'command');
    fs.mkdirSync(dxf);
    page.once('dialog', (dialog) => dialog.accept());
    await page.locator('#end').click();
    const kept = path.join(dir, 'saved.recovered-' + session.child.pid + '.dxf');
    await expect(page.locator('#notice')).toContainText('The save failed: ' + dxf + ': not a regular file');
    await expect(page.locator('#notice')).toContainText('the drawing is kept in ' + kept);
    expect(await session.exited).toBe(1);
    expect(s.entities(kept)).toBe('LINE 0\n');
  } finally {
    s.stop(session);
  }
});

// A reload is no ending: the page comes back with the session as it was,
// the chart dialog and the rows typed into its grid, and the work goes on
// to a drawn chart and its download.
test('a reload takes the session back with its dialog and typed rows', async ({ page }) => {
  const dir = s.scratch('reload');
  const dxf = path.join(dir, 'saved.dxf');
  const session = await s.startSession(['--out', dxf]);
  try {
    await page.goto(session.url);
    let n = await s.waitAsk(page, 'command');
    n = await s.typeLine(page, 'Grafon', 'dialog');
    const starBefore = await s.controlBox(page, 99);
    await s.clickControl(page, 99);
    await expect.poll(async () => (await s.controlBox(page, 99)).y).toBeGreaterThan(starBefore.y);
    const row = (await s.controlBox(page, 99)).y - starBefore.y;
    const grid = await s.controlBox(page, 8004);
    await page.mouse.click(grid.x + 20 + 35, starBefore.y + row / 2);
    await s.keys(page, '0', 'Tab', '1.5', 'Tab', '0', 'Tab', 'start', 'Tab',
                 '10', 'Tab', '4', 'Tab', 'Tab', 'Tab',
                 '20', 'Tab', '3.2', 'Tab', '0', 'Tab', 'koniec', 'Enter');
    const texts = async () => (await s.dialogTexts(page)).map((t) => t.text);
    await expect.poll(texts).toContain('koniec');
    // Characters typed in a row are one action, as a script writes it: one
    // transcript line and one line of session.scr.
    await expect(page.locator('#transcript')).toContainText('Dialog 8000 (Grafon): type koniec');
    const script = await (await page.request.get(session.url.replace('/?t=', '/session.scr?t='))).text();
    expect(script).toContain('\ntype 1.5\nkey TAB\n');
    expect(script).not.toContain('\ntype k\n');
    // Leaving the page with a dialog open asks first; here the answer is to go.
    page.once('dialog', (dialog) => dialog.accept());
    await page.reload();
    await s.waitAsk(page, 'dialog');
    await expect.poll(texts).toContain('koniec');
    expect(await texts()).toEqual(expect.arrayContaining(['start', '1.5', '10', '4', '20', '3.2', 'koniec']));
    await expect(page.locator('#transcript')).toContainText('Command: Grafon');
    // The work goes on: the whole chart at a clicked point, then downloaded.
    n = await s.step(page);
    await s.clickControl(page, 8090);
    n = await s.waitAsk(page, 'point', n);
    await s.clickWorld(page, 60, 40, 'dialog');
    await s.clickControl(page, 2);
    await s.waitAsk(page, 'command');
    const [download] = await Promise.all([page.waitForEvent('download'), page.locator('#dxf').click()]);
    const got = path.join(dir, 'downloaded.dxf');
    await download.saveAs(got);
    const drawn = s.entities(got);
    // The series of the rows, with the descriptions typed before the reload.
    expect(drawn).toContain('POLYLINE');
    expect(drawn).toMatch(/^MTEXT .*start$/m);
    expect(drawn).toMatch(/^MTEXT .*koniec$/m);
    await s.endSession(page, session);
    expect(s.entities(dxf)).toBe(drawn);
  } finally {
    s.stop(session);
  }
});

test('the command line: Enter, Escape, Up and Down', async ({ page }) => {
  const session = await s.startSession();
  try {
    await page.goto(session.url);
    let n = await s.waitAsk(page, 'command');
    n = await s.typeLine(page, 'LINE', 'point');
    await expect(page.locator('#prompt')).toHaveText('Specify first point: ');
    // Escape cancels the waiting prompt; the command line comes back.
    await page.locator('#cmd').press('Escape');
    n = await s.waitAsk(page, 'command', n);
    await expect(page.locator('#transcript')).toContainText('Specify first point: ESC');
    n = await s.typeLine(page, 'TEXTSIZE', 'text');
    n = await s.typeLine(page, '', 'command');  // an empty line is Enter: the value stays
    const cmd = page.locator('#cmd');
    await cmd.press('ArrowUp');
    await expect(cmd).toHaveValue('TEXTSIZE');
    await cmd.press('ArrowUp');
    await expect(cmd).toHaveValue('LINE');
    await cmd.press('ArrowDown');
    await expect(cmd).toHaveValue('TEXTSIZE');
    await cmd.press('ArrowDown');
    await expect(cmd).toHaveValue('');
    await s.endSession(page, session);
  } finally {
    s.stop(session);
  }
});
