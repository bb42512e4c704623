// Replays on the page: the run of this visit kept in memory (nothing is stored or sent unless the
// player saves it or copies it as a link), "Save replay" and "Copy link" after a game over, and
// watching: a file chosen or dropped on the page opens over it in a page of its own (a recording
// plays from a program's start, and the game under it stays as it was, held), ?watch=ADDRESS
// plays one from this site and #watch=BYTES one carried in the link itself; the watch has buttons
// for its keys beside the frame. The C++ side is platform/web/WebReplays.cpp, which reaches this
// as Module.glumpoReplays; loaded before glumpo.js.
(function () {
  'use strict';
  const r = {};
  Module['glumpoReplays'] = r;
  const params = new URLSearchParams(location.search);
  // A link's recording rides in the fragment, which the browser never sends to a server.
  const kLinkMark = '#watch=';
  const linked = location.hash.startsWith(kLinkMark);
  const watching = params.has('watch') || linked;
  const framed = window.parent !== window;
  const limit = () => Module['glumpoContract'].maxRecordingBytes;

  // ---- The page's controls: a corner bar, and a note for what a watch has to say.
  const style = document.createElement('style');
  style.textContent = [
    '#replays { position: fixed; top: 8px; left: 8px; display: flex; gap: 6px; align-items: center;',
    '  font-size: 13px; opacity: 0.5; z-index: 5; }',
    '#replays:hover, #replays:focus-within { opacity: 1; }',
    '#replays button, #replay-note button { font: inherit; color: #fff; background: #222;',
    '  border: 1px solid #666; border-radius: 4px; padding: 0.3em 0.8em; cursor: pointer; }',
    '#replays [hidden], #replay-note[hidden], body.failed #replays { display: none; }',
    ':fullscreen #replays { display: none; }',
    ':-webkit-full-screen #replays { display: none; }',  // Safari before 16.4
    '#replay-note { position: fixed; left: 0; right: 0; bottom: 0; z-index: 6; margin: 0; padding: 0.8em;',
    '  text-align: center; background: rgba(0, 0, 0, 0.85); }',
    '#replay-note.alone { top: 0; display: flex; flex-direction: column; justify-content: center;',
    '  background: #000; }',
    '#replay-note p { margin: 0.3em; }',
    '#replay-watch { position: fixed; inset: 0; width: 100%; height: 100%; border: 0; z-index: 20;',
    '  background: #000; }',
    'body.dropping { outline: 3px dashed #888; outline-offset: -6px; }',
    '#replay-link-note input { font: inherit; width: 16em; }',
    // A watch's buttons take the place of the cabinet's keys: beside the frame (left of it, since
    // the mark shows right of the play field), above it on an upright phone, never over it.
    '#touch-watch { display: none; }',
    'body.watching #touch #touch-start, body.watching #touch #touch-play { display: none; }',
    'body.watching #touch-watch { display: flex; flex-direction: column; gap: 8px; }',
    'body.watching:not(.touch) #touch { display: flex; order: -1; margin-right: 12px; }',
    'body.watching:not(.touch) #touch button { width: 112px; cursor: pointer; }',
    'body.watching.touch:not(.landscape) #touch { order: -1; grid-template-columns: repeat(4, 1fr);',
    '  padding-bottom: 10px; }',
    'body.watching.touch:not(.landscape) #touch-watch { display: contents; }',
    'body.watching.touch.landscape #touch-watch { grid-column: 1; grid-row: 1; }',
    'body.watching.touch.landscape #touch button { height: 40px; }',
  ].join('\n');
  document.head.appendChild(style);

  const bar = document.createElement('div');
  bar.id = 'replays';
  const save = document.createElement('button');
  save.type = 'button';
  save.id = 'replay-save';
  save.textContent = 'Save replay';
  save.hidden = true;
  const last = document.createElement('span');
  last.id = 'replay-last';
  last.hidden = true;
  const copy = document.createElement('button');
  copy.type = 'button';
  copy.id = 'replay-link';
  copy.textContent = 'Copy link';
  copy.hidden = true;
  const linkNote = document.createElement('span');
  linkNote.id = 'replay-link-note';
  linkNote.hidden = true;
  const open = document.createElement('button');
  open.type = 'button';
  open.id = 'replay-open';
  open.textContent = 'Watch a replay';
  open.title = 'Choose a replay file, or drop one on the page';
  open.hidden = watching;  // a watch's own page has its buttons beside the frame
  const chooser = document.createElement('input');
  chooser.type = 'file';
  chooser.id = 'replay-file';
  chooser.accept = '.replay';
  chooser.hidden = true;
  bar.append(save, copy, last, linkNote, open, chooser);
  const note = document.createElement('div');
  note.id = 'replay-note';
  note.setAttribute('role', 'status');
  note.hidden = true;
  function ready(f) {
    if (document.body) f();
    else document.addEventListener('DOMContentLoaded', f);
  }
  ready(() => document.body.append(bar, note));

  // ---- A watch's buttons: each presses its key, as the keyboard does (the player reads them).
  const kWatchButtons = [['START', 'kHome', 'From the start (Home)'], ['\u221210 s', 'kLeft', '10 s back (Left)'],
    ['PAUSE', 'kSpace', 'Pause and resume (Space or P)'], ['+10 s', 'kRight', '10 s ahead (Right)'],
    ['SLOWER', 'kDown', 'Slower (Down)'], ['FASTER', 'kUp', 'Faster: 2\u00d7, 4\u00d7, 8\u00d7 (Up)'],
    ['LEAVE', 'kEscape', 'Leave the replay (Esc)']];
  let pauseButton = null;
  function press(name) {
    const g = Module['glumpo'];
    if (!g || g.hasEnded) return;
    const vk = g.contract.keys[name];
    g.keyDown(vk, false);
    g.keyUp(vk);
  }
  if (watching) {
    document.body.classList.add('watching');
    const side = document.createElement('div');
    side.className = 'side';
    side.id = 'touch-watch';
    for (const [label, name, title] of kWatchButtons) {
      const b = document.createElement('button');
      b.type = 'button';
      b.textContent = label;
      b.title = title;
      b.dataset.watchKey = name;
      b.addEventListener('click', () => {
        b.blur();  // keys go to the watch, not to the button
        press(name);
      });
      if (name === 'kSpace') pauseButton = b;
      side.appendChild(b);
    }
    // The cabinet's keys would do nothing here; the watch's take their room, which the page's
    // layout leaves beside the frame on a touch screen.
    const touch = document.getElementById('touch');
    if (touch) touch.appendChild(side);
  }

  // A plain message at the bottom of the page (or over all of it, when there is no picture), with
  // buttons of [label, action].
  function say(lines, buttons, alone) {
    note.replaceChildren();
    for (const line of lines) {
      const p = document.createElement('p');
      p.textContent = line;
      note.appendChild(p);
    }
    const p = document.createElement('p');
    for (const [label, action] of buttons) {
      const b = document.createElement('button');
      b.type = 'button';
      b.textContent = label;
      b.addEventListener('click', action);
      p.append(b, ' ');
    }
    if (buttons.length > 0) note.appendChild(p);
    note.classList.toggle('alone', Boolean(alone));
    note.hidden = false;
  }

  // ---- Keeping the run (play): every piece the recorder hands over, and at each game over the
  // mark that ends the run there.
  const pieces = [];
  let lastGame = null;  // { pieces, mark, what, when }
  r.keep = (bytes) => {
    pieces.push(bytes);
  };
  r.full = (bytes) => {
    console.warn('Glumpo keeps no more of this visit\'s run: a replay holds at most ' + bytes +
                 ' bytes. The last game kept can still be saved; reload the page to keep new games.');
  };
  r.gameOver = (mark, what) => {
    lastGame = { pieces: pieces.length, mark, what, when: new Date() };
    last.textContent = 'last game: ' + what;
    save.title = 'Save the last game (' + what + ') as a replay file';
    save.hidden = copy.hidden = last.hidden = false;
    linkNote.hidden = true;
  };
  const two = (n) => String(n).padStart(2, '0');
  function fileName(d) {
    return 'glumpo-' + d.getFullYear() + two(d.getMonth() + 1) + two(d.getDate()) + '-' +
      two(d.getHours()) + two(d.getMinutes()) + '.replay';
  }
  save.addEventListener('click', () => {
    save.blur();  // keys go to the game, not to the button
    if (!lastGame) return;
    const blob = new Blob(pieces.slice(0, lastGame.pieces).concat([lastGame.mark]),
                          { type: 'application/octet-stream' });
    const a = document.createElement('a');
    a.href = URL.createObjectURL(blob);
    a.download = fileName(lastGame.when);
    document.body.appendChild(a);
    a.click();
    a.remove();
    setTimeout(() => URL.revokeObjectURL(a.href), 60000);
  });

  // ---- A game as a link: the recording deflated (CompressionStream's "deflate", where the
  // browser has it; else as it is, which the reader tells by its magic), in base64url after
  // #watch=. The page says how long the link is, since a chat takes links of some length only.
  function base64url(bytes) {
    let text = '';
    for (let i = 0; i < bytes.length; i += 0x8000) {
      text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    }
    return btoa(text).replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
  }
  async function deflated(bytes) {
    if (typeof CompressionStream !== 'function') return bytes;
    // eslint-disable-next-line compat/compat -- checked here
    const stream = new Blob([bytes]).stream().pipeThrough(new CompressionStream('deflate'));
    return new Uint8Array(await new Response(stream).arrayBuffer());
  }
  r.linkFor = async (bytes) => location.origin + location.pathname + kLinkMark +
    base64url(await deflated(bytes));
  copy.addEventListener('click', async () => {
    copy.blur();
    if (!lastGame) return;
    const blob = new Blob(pieces.slice(0, lastGame.pieces).concat([lastGame.mark]));
    const link = await r.linkFor(new Uint8Array(await blob.arrayBuffer()));
    const length = link.length.toLocaleString('en') + ' characters';
    linkNote.replaceChildren();
    try {
      await navigator.clipboard.writeText(link);
      linkNote.textContent = 'link copied: ' + length;
    } catch (e) {
      // No clipboard here (an address that is not secure, say): the link to copy by hand.
      const field = document.createElement('input');
      field.readOnly = true;
      field.value = link;
      linkNote.append('the link, ' + length + ': ', field);
      field.addEventListener('focus', () => field.select());
    }
    linkNote.hidden = false;
  });

  // ---- Watching a file: it opens over this page, in a page of its own that this one hands the
  // bytes to; Esc there, or its close button, brings this page's game back.
  let watchFrame = null;
  let handed = null;  // the bytes of the file being watched, kept for "Watch again"
  async function watchFile(file) {
    // A file larger than any recording is read only as far as that shows.
    const bytes = new Uint8Array(await file.slice(0, limit() + 1).arrayBuffer());
    closeWatch(false);
    handed = bytes;
    watchFrame = document.createElement('iframe');
    watchFrame.id = 'replay-watch';
    watchFrame.title = 'Glumpo (replay)';
    watchFrame.allow = 'fullscreen; autoplay';
    watchFrame.src = location.pathname + '?watch=';
    watchFrame.addEventListener('load', () => watchFrame && watchFrame.contentWindow.focus());
    document.body.appendChild(watchFrame);
  }
  function closeWatch(refocus) {
    if (!watchFrame) return;
    watchFrame.remove();
    watchFrame = null;
    handed = null;
    if (refocus) window.focus();
  }
  window.addEventListener('message', (e) => {
    if (!watchFrame || e.source !== watchFrame.contentWindow || e.origin !== location.origin) return;
    if (e.data === 'glumpo-watch-ready' && handed) {
      e.source.postMessage({ replay: handed.slice() }, location.origin);
    } else if (e.data === 'glumpo-watch-closed') {
      closeWatch(true);
    }
  });
  open.addEventListener('click', () => {
    open.blur();
    chooser.value = '';
    chooser.click();
  });
  chooser.addEventListener('change', () => {
    if (chooser.files && chooser.files[0]) watchFile(chooser.files[0]);
  });
  const carriesFiles = (e) => e.dataTransfer && Array.from(e.dataTransfer.types || []).includes('Files');
  window.addEventListener('dragover', (e) => {
    if (!carriesFiles(e)) return;
    e.preventDefault();
    e.dataTransfer.dropEffect = 'copy';
    document.body.classList.add('dropping');
  });
  window.addEventListener('dragleave', () => document.body.classList.remove('dropping'));
  window.addEventListener('drop', (e) => {
    document.body.classList.remove('dropping');
    if (!carriesFiles(e)) return;
    e.preventDefault();
    if (e.dataTransfer.files[0]) watchFile(e.dataTransfer.files[0]);
  });

  // ---- What the program is to do (main asks before anything else): 0 play, 1 watch, 2 nothing
  // (the page has said why).
  let recording = null;
  const played = () => location.pathname;  // the game, without a replay
  function leave() {
    if (framed) window.parent.postMessage('glumpo-watch-closed', location.origin);
    else location.assign(played());
  }
  // The way out of a watch: back to the player's own game, or to the game without a replay.
  const away = [framed ? 'Back to the game' : 'Play Glumpo', leave];
  function cannotWatch(lines) {
    say(lines, [away], true);
    return 2;
  }
  // The bytes of an address of this site, no more than a recording can hold and one byte.
  // A replay whose bytes stop coming for this long is given up, as the page's own files are.
  const kStallMs = 5000;
  // The replay at `address`, refused with the figures when it is longer than any recording: at
  // its declared length, before any of its body is read, where no encoding makes that length
  // another than the bytes'; else as soon as the bytes read pass the limit.
  async function fetchCapped(address) {
    const stop = new AbortController();
    let timer = 0;
    const deadline = () => new Promise((resolve, reject) => {
      clearTimeout(timer);
      timer = setTimeout(() => {
        reject(new Error('no bytes came for ' + kStallMs / 1000 + ' s'));  // told before the abort's own error
        stop.abort();
      }, kStallMs);
    });
    const max = limit();
    try {
      const response = await Promise.race([fetch(address, { signal: stop.signal }), deadline()]);
      if (!response.ok) throw new Error('the site answered ' + response.status);
      const declared = Number(response.headers.get('Content-Length'));
      if (!response.headers.get('Content-Encoding') && declared > max) {
        stop.abort();
        throw new Error('it is ' + declared + ' bytes long, and a replay is at most ' + max);
      }
      const parts = [];
      let size = 0;
      const reader = response.body.getReader();
      for (;;) {
        const step = await Promise.race([reader.read(), deadline()]);
        if (step.done) break;
        parts.push(step.value);
        size += step.value.length;
        if (size > max) {
          stop.abort();
          reader.cancel().catch(() => {});
          throw new Error('it is longer than the ' + max + ' bytes a replay is at most');
        }
      }
      const bytes = new Uint8Array(size);
      let at = 0;
      for (const p of parts) {
        bytes.set(p, at);
        at += p.length;
      }
      return bytes;
    } finally {
      clearTimeout(timer);
    }
  }
  // A stream's bytes (a link's, as it unpacks), no more than a recording can hold and one byte,
  // which the reader then refuses as too large.
  async function readCapped(stream) {
    const cap = limit() + 1;
    const parts = [];
    let size = 0;
    const reader = stream.getReader();
    while (size < cap) {
      const step = await reader.read();
      if (step.done) break;
      parts.push(step.value);
      size += step.value.length;
    }
    reader.cancel().catch(() => {});
    const bytes = new Uint8Array(Math.min(size, cap));
    let at = 0;
    for (const p of parts) {
      const n = Math.min(p.length, bytes.length - at);
      bytes.set(p.subarray(0, n), at);
      at += n;
    }
    return bytes;
  }
  // The bytes the page that opened this one hands over; nothing after a while means no replay.
  function handedOver() {
    const from = framed ? window.parent : window.opener;
    if (!from) return Promise.resolve(null);
    return new Promise((resolve) => {
      const timer = setTimeout(() => resolve(null), 10000);
      window.addEventListener('message', function take(e) {
        if (e.source !== from || e.origin !== location.origin || !e.data || !(e.data.replay instanceof Uint8Array)) return;
        window.removeEventListener('message', take);
        clearTimeout(timer);
        resolve(e.data.replay);
      });
      from.postMessage('glumpo-watch-ready', location.origin);
    });
  }
  // The recording a link carries, read as a file is: no more than a recording can hold and one
  // byte, which the reader then refuses as too large.
  async function fromLink(text) {
    // Longer than the base64 of the largest recording, uncompressed: no recording at all.
    if (text.length > Math.ceil((limit() + 1) * 4 / 3)) throw new Error('the link is too long to hold a replay');
    if (!/^[A-Za-z0-9_-]*$/.test(text)) throw new Error('the link is damaged (it has characters a replay link never has)');
    let binary;
    try {
      binary = atob(text.replace(/-/g, '+').replace(/_/g, '/'));
    } catch (e) {
      throw new Error('the link is damaged (it is cut)');
    }
    const data = Uint8Array.from(binary, (c) => c.charCodeAt(0));
    const magic = [71, 76, 77, 82];  // GLMR: sent as it is
    if (data.length >= 4 && magic.every((b, i) => data[i] === b)) return data.subarray(0, limit() + 1);
    if (typeof DecompressionStream !== 'function') {
      throw new Error('this browser cannot open a compressed replay link; open it in another one');
    }
    try {
      // eslint-disable-next-line compat/compat -- checked here
      const stream = new Blob([data]).stream().pipeThrough(new DecompressionStream('deflate'));
      return await readCapped(stream);
    } catch (e) {
      throw new Error('the link is damaged (its replay does not unpack)');
    }
  }
  window.addEventListener('hashchange', () => {
    if (linked || location.hash.startsWith(kLinkMark)) location.reload();
  });
  async function decide() {
    if (!watching) return 0;
    document.title = 'Glumpo (replay)';
    save.hidden = last.hidden = true;
    if (linked) {
      try {
        recording = await fromLink(location.hash.slice(kLinkMark.length));
      } catch (e) {
        return cannotWatch(['This link holds no replay that can be played: ' + e.message + '.']);
      }
      return 1;
    }
    const address = params.get('watch');
    if (address === '') {
      recording = await handedOver();
      return recording ? 1 : cannotWatch(['There is no replay to watch here.',
        'Choose one with "Watch a replay" on the game\'s page, or drop one on it.']);
    }
    let url = null;
    try {
      url = new URL(address, location.href);
    } catch (e) {
      return cannotWatch(['"' + address + '" is not an address of a replay.']);
    }
    if (url.origin !== location.origin) {
      return cannotWatch(['Glumpo plays replays from its own site only.',
        url.origin + ' is another site; save the replay and open it with "Watch a replay".']);
    }
    try {
      recording = await fetchCapped(url.href);
    } catch (e) {
      return cannotWatch(['The replay ' + url.pathname + ' could not be fetched: ' + e.message + '.']);
    }
    return 1;
  }
  let decided = null;
  r.asked = () => decided || (decided = decide());
  r.toWatch = () => {
    const bytes = recording;
    recording = null;
    return bytes;
  };

  // ---- How a watch ended.
  r.warn = (warning) => {
    console.warn('Glumpo: ' + warning);
    last.textContent = 'This replay was ' + warning + '.';  // in the corner, off the picture
    last.hidden = false;
  };
  // What the watch's mark says: the pause button follows it, and a watch begun again after its
  // end takes the end's message away. Bits of state: 1 paused, 2 seeking, 4 at the end.
  r.mark = (text, at, end, speed, state) => {
    if (pauseButton) pauseButton.textContent = state & 1 ? 'PLAY' : 'PAUSE';
    document.body.classList.toggle('seeking', (state & 2) !== 0);
    if (!(state & 4) && atEnd) {
      atEnd = false;
      note.hidden = true;
    }
  };
  let atEnd = false;
  r.watchEnded = (how, reason) => {
    // At its end the watch holds for its keys: from the start again is Home. After Esc the
    // program has ended, and only a reload starts it again.
    const again = ['Watch again', how === 1 || how === 2 ? () => press('kHome') : () => location.reload()];
    atEnd = how === 1 || how === 2;
    // A recording may end before the game has shown anything: then the note is all the page.
    const alone = !document.body.classList.contains('running');
    if (how === 0) {  // Esc
      if (framed) leave();
      else say(['You left the replay.'], [again, away], alone);
    } else if (how === 1) {
      say(['The replay has ended.'], [again, away], alone);
    } else if (how === 2) {
      say(['The replay ended early: the file is cut short.'], [again, away], alone);
    } else {
      say(['This replay cannot be played: ' + reason + '.'], [away], true);
    }
    const first = note.querySelector('button');
    if (first) first.focus();
  };
})();
