// Replays on the page: the run of this visit kept in memory (nothing is stored or sent unless the
// player saves it), "Save replay" after a game over, and watching: a file chosen or dropped on the
// page opens over it in a page of its own (a recording plays from a program's start, and the game
// under it stays as it was, held), and ?watch=ADDRESS plays one from this site. The C++ side is
// platform/web/WebReplays.cpp, which reaches this as Module.glumpoReplays; loaded before glumpo.js.
(function () {
  'use strict';
  const r = {};
  Module['glumpoReplays'] = r;
  const params = new URLSearchParams(location.search);
  const watching = params.has('watch');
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
    '#replays [hidden], #replay-note[hidden] { display: none; }',
    ':fullscreen #replays { display: none; }',
    '#replay-note { position: fixed; left: 0; right: 0; bottom: 0; z-index: 6; margin: 0; padding: 0.8em;',
    '  text-align: center; background: rgba(0, 0, 0, 0.85); }',
    '#replay-note.alone { top: 0; display: flex; flex-direction: column; justify-content: center;',
    '  background: #000; }',
    '#replay-note p { margin: 0.3em; }',
    '#replay-watch { position: fixed; inset: 0; width: 100%; height: 100%; border: 0; z-index: 20;',
    '  background: #000; }',
    'body.dropping { outline: 3px dashed #888; outline-offset: -6px; }',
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
  const open = document.createElement('button');
  open.type = 'button';
  open.id = 'replay-open';
  open.textContent = 'Watch a replay';
  open.title = 'Choose a replay file, or drop one on the page';
  const chooser = document.createElement('input');
  chooser.type = 'file';
  chooser.id = 'replay-file';
  chooser.accept = '.replay';
  chooser.hidden = true;
  bar.append(save, last, open, chooser);
  const note = document.createElement('div');
  note.id = 'replay-note';
  note.setAttribute('role', 'status');
  note.hidden = true;
  function ready(f) {
    if (document.body) f();
    else document.addEventListener('DOMContentLoaded', f);
  }
  ready(() => document.body.append(bar, note));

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
    save.hidden = last.hidden = false;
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
  async function fetchCapped(address) {
    const response = await fetch(address);
    if (!response.ok) throw new Error('the site answered ' + response.status);
    const cap = limit() + 1;
    const parts = [];
    let size = 0;
    const reader = response.body.getReader();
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
  async function decide() {
    if (!watching) return 0;
    document.title = 'Glumpo (replay)';
    save.hidden = last.hidden = true;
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
  r.watchEnded = (how, reason) => {
    const again = ['Watch again', () => location.reload()];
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
