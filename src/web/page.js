// The session, watched: the records the server relays, drawn as the editor draws them.
'use strict';

(function () {
  const REC_TERMINATE = 0, REC_SIZE = 1, REC_CELLS = 2, REC_INSERT_ROW = 4;
  const BLANK_ATTRIBUTE = 7, BLANK_CHARACTER = 32;
  const FIRST_RETRY_MS = 1000, LAST_RETRY_MS = 30000;

  const bare = new URLSearchParams(location.search).has('bare');
  const canvas = document.getElementById('picture');
  const context = canvas.getContext('2d', { alpha: false });
  const status = document.getElementById('status');
  const counts = document.getElementById('counts');
  const described = document.getElementById('described');
  const people = document.getElementById('people');
  const chat = document.getElementById('chat');
  const cursorLayer = document.getElementById('cursors');
  const CHAT_LINES = 200;  // the server keeps as many for newcomers
  if (bare) document.body.classList.add('bare');

  let font = null;      // { width, height, count, rows: Uint8Array, rowBytes }
  let palette = null;   // [[r, g, b] x 16]
  const fonts = new Map();  // the named fonts fetched so far, by name
  let fetching = false;     // a named font is on its way: the records wait for it
  let looks = 0;            // the looks taken so far; the last one is drawn
  let backgrounds = 16; // 8 when bit 7 blinks the character instead of brightening the background
  let width = 0, height = 0;
  let cells = null;     // Uint16Array: attribute in the low byte, character in the high
  let image = null;     // the picture's pixels
  let dirty = null;     // { x0, y0, x1, y1 } in cells
  let pending = new Uint8Array(0);
  let socket = null;
  let retryMs = FIRST_RETRY_MS;
  let lost = false;
  // Who is there, by id: { id, colour, guest, alias, lost, column, row, selection, idle }.
  const participants = new Map();
  let presenceDrawn = true;  // the list and cursors show participants as they stand
  // ?scale=2 (or 1, 3, fit) chooses the first scale; the bare picture is always 1x.
  const asked = new URLSearchParams(location.search).get('scale');
  let scale = !bare && ['1', '2', '3', 'fit'].includes(asked) ? asked : '1';

  // The page's few words, in the first of the browser's languages this table has (English,
  // the page's own, ends the search). A pair is a count's words, for one and for more;
  // {n} stands for the number.
  const WORDS = {
    en: {
      connecting: 'Connecting\u2026',
      unreadable: 'The server sent a record this page cannot read.',
      noFont: 'The picture\u2019s font could not be had.',
      watching: 'Watching live.',
      reconnected: 'Reconnected: watching live.',
      gone: 'The server is gone; trying again in {n}\u2026',
      seconds: ['{n} second', '{n} seconds'],
      participants: ['{n} participant', '{n} participants'],
      spectators: ['{n} spectator', '{n} spectators'],
      scale: 'Scale',
      fit: 'Fit',
      people: 'Participants',
      chat: 'Chat',
      guest: 'guest',
      guestNamed: '{alias} (guest)',
      participant: 'participant {n}',
      away: 'away',
      byAuthor: '{title} by {author}',
    },
    de: {
      connecting: 'Verbinden\u2026',
      unreadable: 'Der Server hat einen Datensatz gesendet, den diese Seite nicht lesen kann.',
      noFont: 'Die Schrift des Bildes war nicht zu bekommen.',
      watching: 'Live dabei.',
      reconnected: 'Wieder verbunden: live dabei.',
      gone: 'Der Server ist weg; neuer Versuch in {n}\u2026',
      seconds: ['{n} Sekunde', '{n} Sekunden'],
      participants: ['{n} Teilnehmer', '{n} Teilnehmer'],
      spectators: ['{n} Zuschauer', '{n} Zuschauer'],
      scale: 'Maßstab',
      fit: 'Einpassen',
      people: 'Teilnehmer',
      chat: 'Chat',
      guest: 'Gast',
      guestNamed: '{alias} (Gast)',
      participant: 'Teilnehmer {n}',
      away: 'weg',
      byAuthor: '{title} von {author}',
    },
  };
  const languages = navigator.languages && navigator.languages.length ? navigator.languages : [navigator.language];
  const language = (function () {
    for (const name of languages) {
      const primary = String(name || '').toLowerCase().split('-')[0];
      if (WORDS[primary]) return primary;
    }
    return 'en';
  })();
  const words = WORDS[language];
  document.documentElement.lang = language;
  status.textContent = words.connecting;
  document.getElementById('scales').setAttribute('aria-label', words.scale);
  document.querySelector('#scales [data-scale="fit"]').textContent = words.fit;
  document.getElementById('people-heading').textContent = words.people;
  document.getElementById('chat-heading').textContent = words.chat;

  function say(text, isBad) {
    status.textContent = text;
    status.classList.toggle('lost', !!isBad);
  }

  function count(n, key) { return words[key][n === 1 ? 0 : 1].replace('{n}', n); }

  // --- the picture -----------------------------------------------------------------------

  function resize(w, h) {
    width = w; height = h;
    cells = new Uint16Array(w * h).fill(BLANK_ATTRIBUTE | BLANK_CHARACTER << 8);
    redrawAll();
    presenceChanged();
  }

  function drawCell(x, y) {
    if (!image) return;
    const value = cells[y * width + x];
    // With 512 glyphs bit 3 picks the second 256, and the foreground is one of 8 colours.
    const bank = font.count === 512 ? value & 0x08 : 0;
    const fore = palette[value & 0x0F & ~bank], back = palette[(value >> 4) & (backgrounds - 1)];
    const glyph = value >> 8 | bank << 5;
    const data = image.data;
    for (let row = 0; row < font.height; ++row) {
      let at = ((y * font.height + row) * image.width + x * font.width) * 4;
      const base = (glyph * font.height + row) * font.rowBytes;
      for (let px = 0; px < font.width; ++px, at += 4) {
        const on = font.rows[base + (px >> 3)] & (0x80 >> (px & 7));
        const c = on ? fore : back;
        data[at] = c[0]; data[at + 1] = c[1]; data[at + 2] = c[2]; data[at + 3] = 255;
      }
    }
  }

  function markDirty(x0, y0, x1, y1) {
    if (!dirty) dirty = { x0, y0, x1, y1 };
    else dirty = { x0: Math.min(dirty.x0, x0), y0: Math.min(dirty.y0, y0),
                   x1: Math.max(dirty.x1, x1), y1: Math.max(dirty.y1, y1) };
  }

  function flush() {
    if (!dirty || !image) { dirty = null; return; }
    const fw = font.width, fh = font.height;
    context.putImageData(image, 0, 0, dirty.x0 * fw, dirty.y0 * fh, (dirty.x1 - dirty.x0) * fw, (dirty.y1 - dirty.y0) * fh);
    dirty = null;
  }

  // --- the records -----------------------------------------------------------------------

  // Applies every whole record in pending; answers false at a record this page cannot read.
  function applyRecords() {
    const view = new DataView(pending.buffer, pending.byteOffset, pending.byteLength);
    let at = 0, applied = 0;
    for (;;) {
      if (fetching || pending.length - at < 4) break;
      const tag = view.getInt32(at, true);
      if (tag === REC_TERMINATE) { at += 4; continue; }
      if (tag === REC_SIZE) {
        if (pending.length - at < 12) break;
        const w = view.getInt32(at + 4, true), h = view.getInt32(at + 8, true);
        if (w < 0 || h < 0) return false;
        resize(w, h);
        at += 12;
      } else if (tag === REC_CELLS) {
        if (pending.length - at < 20) break;
        const left = view.getInt32(at + 4, true), top = view.getInt32(at + 8, true);
        const right = view.getInt32(at + 12, true), bottom = view.getInt32(at + 16, true);
        const count = right > left && bottom > top ? (right - left) * (bottom - top) : 0;
        if (pending.length - at < 20 + 2 * count) break;
        let p = at + 20;
        for (let y = top; y < bottom && count > 0; ++y) {
          for (let x = left; x < right; ++x, p += 2) {
            if (x < 0 || y < 0 || x >= width || y >= height) continue;
            cells[y * width + x] = pending[p] | pending[p + 1] << 8;
            drawCell(x, y);
          }
        }
        if (count > 0) markDirty(Math.max(left, 0), Math.max(top, 0), Math.min(right, width), Math.min(bottom, height));
        at += 20 + 2 * count;
      } else if (tag === REC_INSERT_ROW) {
        if (pending.length - at < 8) break;
        insertRow(view.getInt32(at + 4, true));
        at += 8;
      } else {
        return false;
      }
      ++applied;
    }
    pending = pending.slice(at);
    flush();
    document.body.dataset.records = String(Number(document.body.dataset.records || 0) + applied);
    return true;
  }

  // The picture's look, as the server tells it in its place among the records: the
  // palette, and the picture's own glyphs or the name of the font to fetch. The records
  // after it wait until its font is there.
  function takeLook(look) {
    const serial = ++looks;
    palette = look.palette.map((c) => [1, 3, 5].map((i) => parseInt(c.substr(i, 2), 16)));
    fetching = false;
    presenceChanged();
    if (look.height > 0) {
      const glyphs = Uint8Array.from(atob(look.glyphs), (c) => c.charCodeAt(0));
      useFont({ width: 8, height: look.height, count: look.count, rowBytes: 1, rows: glyphs });
      return;
    }
    if (fonts.has(look.font)) return useFont(fonts.get(look.font));
    fetching = true;
    fetchFont(look.font).then((named) => {
      fonts.set(look.font, named);
      // A later look has taken its place meanwhile.
      if (serial !== looks) return;
      fetching = false;
      useFont(named);
      receive(new Uint8Array(0));
    }, () => {
      say(words.noFont, true);
      if (socket) socket.close();
    });
  }

  // The font's glyphs as the server hands them out: width, height and count, then the rows.
  async function fetchFont(name) {
    const answer = await fetch('font/' + encodeURIComponent(name));
    if (!answer.ok) throw new Error('no font');
    const bytes = new Uint8Array(await answer.arrayBuffer());
    return { width: bytes[0], height: bytes[1], count: bytes[2] || 256, rowBytes: (bytes[0] + 7) >> 3, rows: bytes.subarray(3) };
  }

  // The picture is drawn anew in font (and the palette just taken).
  function useFont(next) {
    font = next;
    if (cells) redrawAll();
  }

  function redrawAll() {
    canvas.width = width * font.width;
    canvas.height = height * font.height;
    image = canvas.width > 0 && canvas.height > 0 ? context.createImageData(canvas.width, canvas.height) : null;
    for (let y = 0; y < height; ++y) for (let x = 0; x < width; ++x) drawCell(x, y);
    markDirty(0, 0, width, height);
    applyScale();
  }

  function insertRow(row) {
    if (row < 0 || row >= height) return;
    cells.copyWithin((row + 1) * width, row * width, (height - 1) * width);
    cells.fill(BLANK_ATTRIBUTE | BLANK_CHARACTER << 8, row * width, (row + 1) * width);
    const rowPixels = image.width * 4 * font.height;
    image.data.copyWithin((row + 1) * rowPixels, row * rowPixels, (height - 1) * rowPixels);
    for (let x = 0; x < width; ++x) drawCell(x, row);
    markDirty(0, row, width, height);
  }

  function receive(bytes) {
    const joined = new Uint8Array(pending.length + bytes.length);
    joined.set(pending); joined.set(bytes, pending.length);
    pending = joined;
    if (!applyRecords()) {
      say(words.unreadable, true);
      socket.close();
    }
  }

  // --- the connection --------------------------------------------------------------------

  // The font and palette come first thing over the session's WebSocket (as text, in
  // their place among the records); what bit 7 means is asked here.
  async function fetchDisplay() {
    const displayAnswer = await fetch('display');
    if (!displayAnswer.ok) throw new Error('the display is missing');
    // Blinking characters are drawn as shown, as the exported picture draws them.
    backgrounds = (await displayAnswer.json()).iceColours ? 16 : 8;
  }

  async function connect() {
    try {
      await fetchDisplay();
    } catch (e) {
      return retry();
    }
    // Relative, as every address of the page, so that a proxy may serve it under a prefix.
    const url = new URL('session', location.href);
    url.protocol = location.protocol === 'https:' ? 'wss:' : 'ws:';
    socket = new WebSocket(url);
    socket.binaryType = 'arraybuffer';
    pending = new Uint8Array(0);
    fetching = false;
    socket.onopen = () => {
      retryMs = FIRST_RETRY_MS;
      say(lost ? words.reconnected : words.watching);
      lost = false;
    };
    socket.onmessage = (event) => {
      if (typeof event.data === 'string') return takeText(event.data);
      receive(new Uint8Array(event.data));
    };
    socket.onclose = () => {
      socket = null;
      counts.textContent = '';
      // The next connection tells who is there afresh.
      participants.clear();
      presenceChanged();
      retry();
    };
  }

  function retry() {
    lost = true;
    let left = Math.round(retryMs / 1000);
    const tick = () => {
      say(words.gone.replace('{n}', count(left, 'seconds')), true);
      if (left-- > 0) setTimeout(tick, 1000);
    };
    tick();
    setTimeout(connect, retryMs);
    retryMs = Math.min(retryMs * 2, LAST_RETRY_MS);
  }

  // A text message: the picture's look, the participants' presence, or the counts.
  function takeText(text) {
    let n;
    try { n = JSON.parse(text); } catch (e) { return; }
    if (n.presence) return takePresence(n.presence, n.whole);
    if (n.look) {
      takeLook(n.look);
      // Records held back for an earlier look's font go on now, unless this one's is on its way.
      if (!fetching) receive(new Uint8Array(0));
      return;
    }
    counts.textContent = count(n.participants, 'participants') + ' \u00b7 ' + count(n.spectators, 'spectators');
  }

  // --- who is there ----------------------------------------------------------------------

  // Items in the server's order; whole: they are all there is, in place of what was known
  // (the greeting's, again after the page fell behind and missed some).
  function takePresence(items, whole) {
    if (whole) {
      participants.clear();
      chat.textContent = '';
      describe({ title: '', author: '' });
    }
    for (const item of items) {
      if (item.join) {
        const before = participants.get(item.join.id);
        participants.set(item.join.id, Object.assign(before || { column: -1, row: -1, selection: [0, 0, 0, 0], idle: false },
                                                     item.join, { lost: false }));
      } else if (item.leave !== undefined) {
        participants.delete(item.leave);
      } else if (item.lost !== undefined) {
        const p = participants.get(item.lost);
        if (p) p.lost = true;
      } else if (item.cursor) {
        const p = participants.get(item.cursor.id);
        if (p) Object.assign(p, item.cursor);
      } else if (item.chat) {
        addChatLine(item.chat);
      } else if (item.description) {
        describe(item.description);
      }
    }
    presenceChanged();
  }

  function nameOf(p) {
    if (p.guest) return p.alias ? words.guestNamed.replace('{alias}', p.alias) : words.guest;
    return p.alias || words.participant.replace('{n}', p.id);
  }

  function colourOf(index) {
    if (!palette) return '#ffffff';
    const c = palette[index & 15];
    return 'rgb(' + c[0] + ',' + c[1] + ',' + c[2] + ')';
  }

  // Black or white, whichever reads on colour.
  function inkOn(index) {
    if (!palette) return '#000';
    const c = palette[index & 15];
    return (Math.max(...c) + Math.min(...c)) / 2 > 120 ? '#000' : '#fff';
  }

  function describe(d) {
    described.textContent = d.title && d.author ? words.byAuthor.replace('{title}', d.title).replace('{author}', d.author)
                                                : d.title || d.author;
  }

  function addChatLine(line) {
    const item = document.createElement('li');
    const time = document.createElement('span');
    time.className = 'time';
    const at = new Date(line.time * 1000);
    time.textContent = String(at.getHours()).padStart(2, '0') + ':' + String(at.getMinutes()).padStart(2, '0');
    const alias = document.createElement('span');
    alias.className = 'alias';
    alias.textContent = line.alias;
    item.append(time, alias, document.createTextNode(line.text));
    chat.append(item);
    while (chat.childElementCount > CHAT_LINES) chat.firstElementChild.remove();
    chat.scrollTop = chat.scrollHeight;
  }

  // Cursor moves come often: the list and the cursors are drawn once a frame at most.
  function presenceChanged() {
    if (!presenceDrawn) return;
    presenceDrawn = false;
    requestAnimationFrame(drawPresence);
  }

  function drawPresence() {
    presenceDrawn = true;
    const list = [...participants.values()].sort((a, b) => a.id - b.id);
    people.textContent = '';
    cursorLayer.textContent = '';
    for (const p of list) {
      const item = document.createElement('li');
      item.dataset.id = p.id;
      item.classList.toggle('lost', p.lost);
      const swatch = document.createElement('span');
      swatch.className = 'swatch';
      swatch.style.background = colourOf(p.colour);
      item.append(swatch, document.createTextNode(nameOf(p) + (p.lost ? ' (' + words.away + ')' : '')));
      people.append(item);
      if (!p.guest && !p.lost && width > 0 && height > 0) drawCursor(p);
    }
  }

  // Placed in cells, as shares of the picture: they follow its scale by themselves.
  function place(element, left, top, right, bottom) {
    element.style.left = left / width * 100 + '%';
    element.style.top = top / height * 100 + '%';
    element.style.width = (right - left) / width * 100 + '%';
    element.style.height = (bottom - top) / height * 100 + '%';
  }

  function drawCursor(p) {
    const colour = colourOf(p.colour);
    const [left, top, right, bottom] = p.selection;
    if (right > left && bottom > top) {
      const block = document.createElement('div');
      block.className = 'selection';
      place(block, left, top, right, bottom);
      block.style.borderColor = colour;
      block.style.background = colour.replace('rgb(', 'rgba(').replace(')', ',0.27)');
      cursorLayer.append(block);
    }
    if (p.column < 0 || p.row < 0) return;
    const cursor = document.createElement('div');
    cursor.className = 'cursor' + (p.idle ? ' idle' : '');
    cursor.dataset.id = p.id;
    place(cursor, p.column, p.row, p.column + 1, p.row + 1);
    cursor.style.borderColor = colour;
    const label = document.createElement('span');
    label.className = 'label';
    label.textContent = nameOf(p);
    label.style.background = colour;
    label.style.color = inkOn(p.colour);
    cursor.append(label);
    cursorLayer.append(cursor);
  }

  // --- the scale -------------------------------------------------------------------------

  function applyScale() {
    let factor = Number(scale);
    if (scale === 'fit') {
      const stage = document.getElementById('stage');
      const pad = parseFloat(getComputedStyle(stage).paddingLeft) * 2;
      const bar = document.getElementById('bar').offsetHeight;
      factor = Math.min((document.documentElement.clientWidth - pad) / Math.max(canvas.width, 1),
                        (window.innerHeight - bar - pad) / Math.max(canvas.height, 1));
      // Whole steps only, and never below the picture's own size: a fraction would blend
      // neighbouring pixels and smear the glyphs. A window too small scrolls instead.
      factor = Math.max(1, Math.floor(factor));
    }
    canvas.style.width = canvas.width * factor + 'px';
    canvas.style.height = canvas.height * factor + 'px';
    for (const button of document.querySelectorAll('#scales button'))
      button.setAttribute('aria-pressed', String(button.dataset.scale === scale));
  }

  for (const button of document.querySelectorAll('#scales button')) {
    button.addEventListener('click', () => { scale = button.dataset.scale; applyScale(); });
  }
  window.addEventListener('resize', () => { if (scale === 'fit') applyScale(); });

  applyScale();
  connect();
})();
