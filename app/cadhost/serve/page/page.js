// The page of cadhost --serve: the drawing, the command line and the open
// dialogs of one session, kept up to date over a WebSocket. What a person
// does here is sent as the input a script would give (see page_message.h).
'use strict';

const token = new URLSearchParams(location.search).get('t') || '';
const $ = (id) => document.getElementById(id);
const view = $('view'), ents = $('ents'), band = $('band'), stage = $('stage');
const transcript = $('transcript'), cmd = $('cmd'), promptLabel = $('prompt');
const dialogsLayer = $('dialogs'), box = $('box');

let ws = null;
let ask = { kind: '' };
let palette = [];
let ended = false;
const entities = new Map();  // handle -> <g data-h>
let extents = null;
let camera = null;           // { cx, cy, s }: centre in world units, world units per pixel
let dialogs = [];            // the last dialog pictures
const history = [];
let historyAt = 0;
let text = '';               // the transcript shown

const kMaxTranscript = 200000;
const kDragPixels = 4;

function sendNow(message) {
  if (ws && ws.readyState === WebSocket.OPEN && !ended) ws.send(message);
}

// Characters typed on a dialog in a row go as one "type" message, as a
// script would write them ("type 610"): one action, one transcript line
// and one line of session.scr, not one per key. They are sent once typing
// rests, and before anything else is sent, so the order stays.
const kTypingRestMs = 100;
let typed = '';
let typedTimer = null;
function flushTyped() {
  clearTimeout(typedTimer);
  if (typed === '') return;
  const text = typed;
  typed = '';
  sendNow('type ' + text);
}
function typeOnDialog(text) {
  typed += text;
  clearTimeout(typedTimer);
  if (typed.length >= 1000) {
    flushTyped();
  } else {
    typedTimer = setTimeout(flushTyped, kTypingRestMs);
  }
}

function send(message) {
  flushTyped();
  sendNow(message);
}

function notice(message) {
  $('notice').textContent = message;
}

function showError(message) {
  $('error').textContent = message;
}

// ---- transcript and command line ----

function appendText(s) {
  text += s;
  if (text.length > kMaxTranscript) text = text.slice(text.length - kMaxTranscript / 2);
  transcript.textContent = text;
  transcript.scrollTop = transcript.scrollHeight;
}

function currentPrompt() {
  if (ask.kind === 'command') return 'Command:';
  if (ask.kind === 'dialog') return '';
  const lastLine = text.slice(text.lastIndexOf('\n') + 1);
  return lastLine.trim() === '' ? (ask.prompt || '').trim() : lastLine;
}

// The most bytes a message to the session may hold (its limit, 4096), less
// the verb before a typed line.
const kMaxLineBytes = 4096 - 'line '.length;

cmd.addEventListener('keydown', (e) => {
  if (e.key === 'Enter') {
    const line = cmd.value;
    // A line over the limit (a paste) is refused here and kept for editing.
    const bytes = new TextEncoder().encode(line).length;
    if (bytes > kMaxLineBytes) {
      showError('The line holds ' + bytes + ' bytes; at most ' + kMaxLineBytes + ' are taken. It was not sent.');
      e.preventDefault();
      return;
    }
    if (line !== '' && history[history.length - 1] !== line) history.push(line);
    historyAt = history.length;
    cmd.value = '';
    showError('');
    send('line ' + line);
    e.preventDefault();
  } else if (e.key === 'Escape') {
    cmd.value = '';
    send('line ESC');
    e.preventDefault();
  } else if (e.key === 'ArrowUp' || e.key === 'ArrowDown') {
    if (history.length === 0) return;
    historyAt = Math.max(0, Math.min(history.length, historyAt + (e.key === 'ArrowUp' ? -1 : 1)));
    cmd.value = historyAt < history.length ? history[historyAt] : '';
    e.preventDefault();
  }
});

// ---- the drawing ----

// New entities of an update are gathered until its last piece and then put
// into the drawing at once, so that a large drawing is laid out once. Each
// entity is one element carrying its handle (data-h); the handles are looked
// up only once something is changed or erased.
let pending = [];
let indexed = false;  // `entities` holds every element of the drawing

function entityElement(h) {
  if (!indexed) {
    entities.clear();
    // getAttribute, not dataset: a drawing of 10^5 entities is indexed in a
    // fraction of the time.
    for (let el = ents.firstElementChild; el; el = el.nextElementSibling)
      entities.set(el.getAttribute('data-h'), el);
    indexed = true;
  }
  return entities.get(h);
}

// Indexes the last `count` elements of the drawing, just put in, when the
// rest is indexed already.
function indexLast(count) {
  let el = ents.lastElementChild;
  for (let k = 0; k < count && el; ++k, el = el.previousElementSibling)
    entities.set(el.getAttribute('data-h'), el);
}

let synced = false;    // the page has had the whole drawing since it connected

function applyDraw(m) {
  // Pieces of an update that began before this page connected are left
  // out: the whole drawing follows.
  if (!m.reset && !synced) return;
  if (m.reset) {
    synced = true;
    ents.textContent = '';
    entities.clear();
    indexed = true;
    pending = [];
  }
  for (const h of m.del) {
    const el = entityElement(h);
    if (el) el.remove();
    entities.delete(h);
  }
  for (const [h, svg] of m.add) {
    const old = m.reset ? null : entityElement(h);
    if (old) {
      // A changed entity keeps its place in the drawing order.
      old.insertAdjacentHTML('afterend', svg);
      entities.set(h, old.nextElementSibling);
      old.remove();
    } else {
      pending.push(svg);
    }
  }
  if (!m.last) return;
  if (pending.length > 0) {
    // A whole drawing is indexed only once something of it is looked up;
    // what an update adds to an indexed drawing is indexed at once.
    const wasIndexed = indexed && !m.reset && entities.size > 0;
    ents.insertAdjacentHTML('beforeend', pending.join(''));
    if (wasIndexed) {
      indexLast(pending.length);
    } else {
      indexed = false;
    }
    pending = [];
  }
  extents = m.ext;
  if (camera === null) zoomExtents();
  document.body.dataset.entities = String(ents.childElementCount);
  requestAnimationFrame(() => { window.cadhostPainted = performance.now(); });
}

function size() {
  return { w: view.clientWidth || 1, h: view.clientHeight || 1 };
}

function applyCamera() {
  const { w, h } = size();
  const c = camera;
  view.setAttribute('viewBox', [c.cx - (w / 2) * c.s, -c.cy - (h / 2) * c.s, w * c.s, h * c.s].join(' '));
  ents.style.setProperty('--px', String(c.s));
  band.style.setProperty('--px', String(c.s));
}

function zoomExtents() {
  const { w, h } = size();
  if (!extents) {
    camera = { cx: 210, cy: 148.5, s: Math.max(420 / w, 297 / h) * 1.1 };
  } else {
    const [x0, y0, x1, y1] = extents;
    const s = Math.max((x1 - x0) / w, (y1 - y0) / h) * 1.1 || 1;
    camera = { cx: (x0 + x1) / 2, cy: (y0 + y1) / 2, s };
  }
  applyCamera();
}

// The world point under client pixel (x, y).
function toWorld(clientX, clientY) {
  const r = view.getBoundingClientRect();
  const { w, h } = size();
  return {
    x: camera.cx + (clientX - r.left - w / 2) * camera.s,
    y: camera.cy - (clientY - r.top - h / 2) * camera.s,
  };
}

function showCursor(p) {
  const u = ucsOf(p);
  $('cursor').textContent = 'x = ' + u.x.toFixed(4) + '  y = ' + u.y.toFixed(4);
}

function ucsOf(p) {
  const [ox, oy, xx, xy, yx, yy] = ask.ucs || [0, 0, 1, 0, 0, 1];
  const dx = p.x - ox, dy = p.y - oy;
  return { x: dx * xx + dy * xy, y: dx * yx + dy * yy };
}

function picking() {
  return ask.kind === 'point' || ask.kind === 'entity' || ask.kind === 'selection';
}

let drag = null;

view.addEventListener('pointerdown', (e) => {
  if (camera === null || (e.button !== 0 && e.button !== 1)) return;
  view.setPointerCapture(e.pointerId);
  drag = { x: e.clientX, y: e.clientY, button: e.button, world: toWorld(e.clientX, e.clientY), moved: false,
           window: e.button === 0 && ask.kind === 'selection' };
  e.preventDefault();
});

view.addEventListener('pointermove', (e) => {
  if (camera === null) return;
  showCursor(toWorld(e.clientX, e.clientY));
  if (!drag) return;
  const dx = e.clientX - drag.x, dy = e.clientY - drag.y;
  if (!drag.moved && Math.hypot(dx, dy) < kDragPixels) return;
  drag.moved = true;
  if (drag.window) {
    const p = toWorld(e.clientX, e.clientY);
    band.setAttribute('x', String(Math.min(p.x, drag.world.x)));
    band.setAttribute('y', String(-Math.max(p.y, drag.world.y)));
    band.setAttribute('width', String(Math.abs(p.x - drag.world.x)));
    band.setAttribute('height', String(Math.abs(p.y - drag.world.y)));
    band.classList.toggle('crossing', p.x < drag.world.x);
    band.setAttribute('visibility', 'visible');
  } else {
    // While dragging only the finished picture moves; it is redrawn for the
    // new view when the drag ends.
    view.style.transform = 'translate(' + dx + 'px,' + dy + 'px)';
  }
});

view.addEventListener('pointerup', (e) => {
  if (!drag) return;
  const d = drag;
  drag = null;
  if (!d.moved) {
    if (d.button === 0 && picking()) send('point ' + d.world.x + ' ' + d.world.y);
    return;
  }
  if (d.window) {
    band.setAttribute('visibility', 'hidden');
    const p = toWorld(e.clientX, e.clientY);
    send('window ' + d.world.x + ' ' + d.world.y + ' ' + p.x + ' ' + p.y);
    return;
  }
  view.style.transform = '';
  camera.cx -= (e.clientX - d.x) * camera.s;
  camera.cy += (e.clientY - d.y) * camera.s;
  applyCamera();
});

view.addEventListener('wheel', (e) => {
  if (camera === null) return;
  e.preventDefault();
  const p = toWorld(e.clientX, e.clientY);
  const factor = e.deltaY < 0 ? 1 / 1.25 : 1.25;
  const r = view.getBoundingClientRect();
  const { w, h } = size();
  camera.s *= factor;
  camera.cx = p.x - (e.clientX - r.left - w / 2) * camera.s;
  camera.cy = p.y + (e.clientY - r.top - h / 2) * camera.s;
  applyCamera();
}, { passive: false });

window.addEventListener('resize', () => { if (camera) applyCamera(); });
$('extents').addEventListener('click', zoomExtents);

// ---- dialogs ----

const kDialogOffset = 40;  // page pixels between the stage's corner and screen pixel (0, 0)
const kRestMs = 400;       // a mouse still for this long over a dialog is resting

function showDialogs(list) {
  dialogs = list;
  dialogsLayer.textContent = '';
  for (const d of list) {
    // The picture, and over it an outline of each control that names it
    // (data-control, data-kind) without taking the mouse.
    const frame = document.createElement('div');
    frame.className = 'dialog ' + (d.active ? 'active' : 'inactive');
    frame.style.left = (d.x + kDialogOffset) + 'px';
    frame.style.top = (d.y + kDialogOffset) + 'px';
    const img = document.createElement('img');
    img.src = 'data:image/svg+xml;charset=utf-8,' + encodeURIComponent(d.svg);
    img.draggable = false;
    frame.appendChild(img);
    for (const [id, kind, x, y, w, h] of d.controls) {
      const c = document.createElement('div');
      c.className = 'control';
      c.dataset.control = String(id);
      c.dataset.kind = kind;
      c.style.left = x + 'px';
      c.style.top = y + 'px';
      c.style.width = w + 'px';
      c.style.height = h + 'px';
      frame.appendChild(c);
    }
    if (d.active) wireDialog(img, d);
    dialogsLayer.appendChild(frame);
  }
  if (ask.kind === 'dialog') dialogsLayer.focus();
}

function wireDialog(img, d) {
  let pressed = false;
  const at = (e) => {
    const r = img.getBoundingClientRect();
    return Math.round(d.x + e.clientX - r.left) + ' ' + Math.round(d.y + e.clientY - r.top);
  };
  // Moves go to the dialog while a button is held, and once when the mouse
  // comes to rest (that shows a control's tool tip); a button pressed or
  // let go cancels a rest still to come, which would land after the dialog
  // a click closes.
  let rest = null;
  img.addEventListener('pointerdown', (e) => {
    clearTimeout(rest);
    if (e.button !== 0) return;
    pressed = true;
    img.setPointerCapture(e.pointerId);
    send('mouse ' + (e.detail === 2 ? 'dblclick' : 'down') + ' ' + at(e));
    dialogsLayer.focus();
    e.preventDefault();
  });
  img.addEventListener('pointermove', (e) => {
    clearTimeout(rest);
    if (pressed) {
      send('mouse move ' + at(e));
    } else {
      const where = at(e);
      rest = setTimeout(() => send('mouse move ' + where), kRestMs);
    }
  });
  img.addEventListener('pointerleave', () => clearTimeout(rest));
  // The wheel over a dialog goes to the control under the pointer, in
  // notches (a notch is about 100 pixels or 3 lines of the browser's delta;
  // positive away from the user, as Windows counts).
  img.addEventListener('wheel', (e) => {
    e.preventDefault();
    if (e.deltaY === 0) return;
    const per = e.deltaMode === 1 ? 3 : e.deltaMode === 2 ? 1 : 100;
    const notches = Math.min(100, Math.max(1, Math.round(Math.abs(e.deltaY) / per)));
    send('wheel ' + at(e) + ' ' + (e.deltaY < 0 ? notches : -notches));
  }, { passive: false });
  img.addEventListener('pointerup', (e) => {
    clearTimeout(rest);
    if (!pressed) return;
    pressed = false;
    send('mouse up ' + at(e));
  });
}

const kKeys = {
  Enter: 'ENTER', Escape: 'ESC', Tab: 'TAB', ArrowUp: 'UP', ArrowDown: 'DOWN', ArrowLeft: 'LEFT',
  ArrowRight: 'RIGHT', Delete: 'DELETE', Backspace: 'BACK', Home: 'HOME', End: 'END', PageUp: 'PGUP',
  PageDown: 'PGDN', Insert: 'INSERT', F2: 'F2', F4: 'F4', ' ': 'SPACE',
};

document.addEventListener('keydown', (e) => {
  if (ask.kind !== 'dialog' || e.target === cmd || e.altKey || e.metaKey) return;
  let name = kKeys[e.key];
  if (!name && e.ctrlKey && /^[a-z0-9]$/i.test(e.key)) name = e.key.toUpperCase();
  if (name) {
    send('key ' + (e.ctrlKey ? 'CTRL+' : '') + (e.shiftKey ? 'SHIFT+' : '') + name);
  } else if (e.key.length === 1 || [...e.key].length === 1) {
    typeOnDialog(e.key);
  } else {
    return;
  }
  e.preventDefault();
});

// ---- message boxes, file dialogs, the colour dialog ----

function windowBox(title) {
  box.textContent = '';
  const w = document.createElement('div');
  w.className = 'window';
  const caption = document.createElement('div');
  caption.className = 'caption';
  caption.textContent = title;
  const body = document.createElement('div');
  body.className = 'body';
  const buttons = document.createElement('div');
  buttons.className = 'buttons';
  w.append(caption, body, buttons);
  box.appendChild(w);
  box.hidden = false;
  return { body, buttons };
}

function button(parent, label, onClick) {
  const b = document.createElement('button');
  b.textContent = label;
  b.addEventListener('click', onClick);
  parent.appendChild(b);
  return b;
}

const kWords = { OK: 'OK', CANCEL: 'Anuluj', YES: 'Tak', NO: 'Nie', ABORT: 'Przerwij', RETRY: 'Ponów', IGNORE: 'Ignoruj' };

function showMessageBox(m) {
  const { body, buttons } = windowBox(m.title);
  body.textContent = m.prompt;
  let first = null;
  for (const choice of m.choices) {
    const word = choice.replace(/\*$/, '');
    const b = button(buttons, kWords[word] || word, () => send('line ' + word));
    b.dataset.answer = word;
    if (choice.endsWith('*')) first = b;
  }
  (first || buttons.firstChild).focus();
}

// The file dialog shows one folder at a time: a click on a folder (or on
// "..") lists that folder, a click on a file takes its name, a double click
// or OK answers with the file's full path in the folder shown; a name that
// ends in "/" is a folder to list.
let fileListing = null;  // shows a listing the session sends for the open file dialog

function showFileDialog(m) {
  const { body, buttons } = windowBox(m.title);
  const folder = document.createElement('div');
  folder.id = 'filefolder';
  const files = document.createElement('div');
  files.className = 'files';
  const name = document.createElement('input');
  name.id = 'filename';
  name.value = m.name || '';
  let here = m.listing.folder;
  const inHere = (entry) => (entry.startsWith('/') ? entry : here.replace(/\/+$/, '') + '/' + entry);
  const parent = () => here.replace(/\/+$/, '').replace(/\/[^/]*$/, '') || '/';
  const row = (entry, dir) => {
    const r = document.createElement('div');
    r.textContent = entry;
    if (dir) r.className = 'dir';
    r.addEventListener('click', () => {
      if (dir) {
        send('list ' + (entry === '..' ? parent() : inHere(entry)));
      } else {
        name.value = entry;
        name.focus();
      }
    });
    r.addEventListener('dblclick', () => { if (!dir) send('line ' + inHere(entry)); });
    files.appendChild(r);
  };
  fileListing = (listing) => {
    here = listing.folder;
    folder.textContent = listing.folder + (m.pattern ? '  (' + m.pattern + ')' : '');
    files.textContent = '';
    if (listing.parent) row('..', true);
    for (const [entry, dir] of listing.entries) row(entry, dir);
    if (listing.left > 0) {
      const more = document.createElement('div');
      more.className = 'more';
      more.textContent = '… and ' + listing.left + ' more, not listed: type the name';
      files.appendChild(more);
    }
  };
  fileListing(m.listing);
  body.append(folder, files, name);
  const ok = () => {
    const typed = name.value.trim();
    if (typed === '') return;
    if (typed.endsWith('/')) {
      send('list ' + inHere(typed));
    } else {
      send('line ' + inHere(typed));
    }
  };
  name.addEventListener('keydown', (e) => {
    if (e.key === 'Enter') ok();
    if (e.key === 'Escape') send('line ESC');
  });
  button(buttons, m.save ? 'Zapisz' : 'Otwórz', ok).id = 'fileok';
  button(buttons, 'Anuluj', () => send('line ESC'));
  name.focus();
}

function showColorDialog(m) {
  const { body, buttons } = windowBox('Wybór koloru');
  const range = /index (\d+)-(\d+)/.exec(m.prompt);
  const current = /<(\d+)>/.exec(m.prompt);
  const grid = document.createElement('div');
  grid.className = 'palette';
  for (let i = 1; i <= 255; ++i) {
    const b = button(grid, '', () => send('line ' + i));
    b.style.background = palette[i] || '#000';
    b.title = String(i);
    b.dataset.index = String(i);
    if (current && Number(current[1]) === i) b.classList.add('current');
  }
  body.appendChild(grid);
  if (range && Number(range[1]) === 0) {
    button(buttons, 'ByBlock', () => send('line BYBLOCK'));
    button(buttons, 'ByLayer', () => send('line BYLAYER'));
  }
  button(buttons, 'Anuluj', () => send('line ESC'));
}

// Zooms to the host's view when a command changed it (ZOOM, a chart drawn).
let hostView = null;
function followHostView(v) {
  const changed = hostView !== null && v.some((value, i) => value !== hostView[i]);
  hostView = v;
  if (!changed || camera === null) return;
  const { w, h } = size();
  const s = Math.max((v[2] - v[0]) / w, (v[3] - v[1]) / h) || camera.s;
  camera = { cx: (v[0] + v[2]) / 2, cy: (v[1] + v[3]) / 2, s };
  applyCamera();
}

function setAsk(m) {
  ask = m;
  if (m.view) followHostView(m.view);
  document.body.dataset.ask = m.kind;
  document.body.dataset.step = String(m.n);
  const boxed = m.kind === 'messagebox' || m.kind === 'filedialog' || m.kind === 'color';
  box.hidden = !boxed;
  if (m.kind === 'messagebox') showMessageBox(m);
  if (m.kind === 'filedialog') showFileDialog(m);
  if (m.kind === 'color') showColorDialog(m);
  // A modal dialog or box blocks the command line, as in a CAD program.
  cmd.disabled = m.kind === 'dialog' || boxed || ended;
  promptLabel.textContent = currentPrompt();
  view.style.cursor = picking() ? 'crosshair' : 'default';
  if (m.kind === 'dialog') dialogsLayer.focus();
  else if (!cmd.disabled) cmd.focus();
}

// ---- the connection ----

function handle(m) {
  switch (m.t) {
    case 'hello':
      // The session as it stands, on a first connection, a reload or a
      // connection made again: the drawing, the prompt and the dialogs
      // follow.
      palette = m.palette;
      text = '';
      appendText(m.text);
      if (reconnects > 0) notice('');
      reconnects = 0;
      synced = false;
      break;
    case 'text':
      appendText(m.s);
      promptLabel.textContent = currentPrompt();
      break;
    case 'draw':
      applyDraw(m);
      if (!m.reset && (m.add.length > 0 || m.del.length > 0)) unsaved = true;
      break;
    case 'dialogs':
      showDialogs(m.list);
      break;
    case 'ask':
      setAsk(m);
      break;
    case 'listing':
      if (fileListing) fileListing(m.listing);
      break;
    case 'error':
      showError(m.s);
      break;
    case 'busy':
    case 'end':
      endPage(m.s, m.t === 'end');
      box.hidden = true;
      document.body.dataset.ask = m.t;
      break;
  }
}

// Once the session is over (or taken by another page) nothing on this page
// works any more: its buttons and links are turned off, and the notice says
// why and, when the session is over, how to go on.
function endPage(text, over = true) {
  if (!ended) notice(over ? text + ' Run cadhost --serve again for a new session.' : text);
  ended = true;
  cmd.disabled = true;
  for (const id of ['dxf', 'svg']) {
    $(id).removeAttribute('href');
    $(id).setAttribute('aria-disabled', 'true');
  }
  $('end').disabled = true;
}

function connect() {
  const q = '?t=' + encodeURIComponent(token);
  $('dxf').href = 'drawing.dxf' + q;
  $('svg').href = 'drawing.svg' + q;
  ws = new WebSocket('ws://' + location.host + '/ws' + q);
  ws.addEventListener('message', (e) => handle(JSON.parse(e.data)));
  // A connection lost while the session goes on is made again (the session
  // waits for its page); only when that keeps failing is the page over.
  ws.addEventListener('close', () => {
    if (ended) return;
    if (reconnects < kReconnects) {
      ++reconnects;
      notice('The connection to the session was lost; connecting again…');
      setTimeout(connect, 1000);
    } else {
      endPage('The connection to the session is closed.');
    }
  });
}

const kReconnects = 10;
let reconnects = 0;
// Whether the drawing changed since it was last downloaded as DXF: leaving
// the page then, or with a dialog open, asks first (the session itself
// waits for a reload, but a closed tab loses what it showed).
let unsaved = false;
$('dxf').addEventListener('click', () => { unsaved = false; });
window.addEventListener('beforeunload', (e) => {
  if (!ended && (unsaved || dialogs.length > 0)) {
    e.preventDefault();
    e.returnValue = '';
  }
});

$('end').addEventListener('click', () => {
  if (window.confirm('End the session? The drawing is saved to the files cadhost was given.')) {
    send('close');
  }
});
connect();
