// The browser side of the web backend: the page's listeners, the served folder's listing and
// fetches, fonts, pictures, Web Audio and the canvas. The C++ parts reach it as Module.glumpo;
// the page (index.html) reads what it shows from here too. Emscripten's minifier here mangles
// destructuring, so there is none.
(function () {
  'use strict';
  const g = {};
  Module['glumpo'] = g;
  // The numbers and names shared with the C++ parts (glumpo-contract.js, made at build time).
  const shared = Module['glumpoContract'];
  g.contract = shared;
  const canvas = document.getElementById('screen');
  const screen2d = canvas.getContext('2d', { alpha: false });
  // The frame's size; the canvas itself may hold it enlarged by a whole factor (see g.layout).
  const frameW = canvas.width, frameH = canvas.height;

  const kKeyDown = shared.events.kKeyDown, kClick = shared.events.kClick, kPointer = shared.events.kPointer;
  // Virtual keys the game acts on: these never scroll the page or reach the browser.
  const gameKeys = new Set(Object.values(shared.keys));

  g.hasEnded = false;
  g.firstPaintMs = 0;  // performance.now() when the first frame reached the screen

  // ---- Input
  const keys = new Map();  // virtual key -> { down, pressed since polled }
  const queue = [];        // [kind, keyCode, x, y]
  let wake = null;         // ends the wait under way, if any

  function keyOf(vk) {
    let k = keys.get(vk);
    if (!k) keys.set(vk, k = { down: false, pressed: false });
    return k;
  }
  function post(event) {
    queue.push(event);
    if (wake) wake();
  }
  // As on the desktop: keys that sit in one place on every keyboard (Esc, the arrows, the main
  // row's digits) go by their place, letters by what the layout prints on them.
  function virtualKey(e) {
    if (Object.prototype.hasOwnProperty.call(shared.placedKeys, e.code)) return shared.placedKeys[e.code];
    if (/^Digit[0-9]$/.test(e.code)) return shared.firstDigitKey + Number(e.code[5]);
    if (typeof e.key === 'string' && e.key.length === 1) {
      const letter = e.key.toUpperCase();
      if (letter >= 'A' && letter <= 'Z') return shared.firstLetterKey + letter.charCodeAt(0) - 65;
    }
    return 0;
  }
  window.addEventListener('keydown', (e) => {
    // With Ctrl, Alt or Meta the key is a browser shortcut, not the game's.
    if (e.ctrlKey || e.altKey || e.metaKey) return;
    if (e.code === 'F11') {
      e.preventDefault();
      if (!e.repeat) g.toggleFullscreen();
      return;
    }
    const vk = virtualKey(e);
    if (vk === 0) return;
    // In full screen the browser keeps Esc for leaving it.
    if (vk === shared.keys.kEscape && fullscreenElement()) return;
    if (gameKeys.has(vk)) e.preventDefault();
    g.keyDown(vk, e.repeat);
  });
  window.addEventListener('keyup', (e) => {
    const vk = virtualKey(e);
    if (vk === 0) return;
    if (gameKeys.has(vk)) e.preventDefault();
    g.keyUp(vk);
  });
  // ---- Away and back: hidden, or without the focus it had, the page holds the game (see
  // WebClock::HoldWhileAway); visible and focused again, or touched by a key or a press, it is back.
  let away = false;
  let back = null;  // ends the hold under way, if any
  function setAway(value) {
    away = value;
    if (!away && back) back();
  }
  window.addEventListener('blur', () => {
    for (const k of keys.values()) k.down = false;  // a key let go meanwhile sends no keyup
    setAway(true);
  });
  window.addEventListener('focus', () => {
    if (document.visibilityState === 'visible') setAway(false);
  });
  document.addEventListener('visibilitychange', () => {
    setAway(document.visibilityState !== 'visible' || !document.hasFocus());
  });
  for (const type of ['keydown', 'pointerdown']) {
    window.addEventListener(type, () => setAway(false), { capture: true });
  }
  g.away = () => away;
  g.hold = () => new Promise((resolve) => {
    if (!away) return resolve();
    canvas.classList.add('held');
    back = () => {
      back = null;
      canvas.classList.remove('held');
      resolve();
    };
  });

  // The frame pixel under a point of the page, at whatever size the canvas is shown.
  function framePoint(e) {
    const r = canvas.getBoundingClientRect();
    if (r.width <= 0 || r.height <= 0) return null;
    const x = Math.floor((e.clientX - r.left) * frameW / r.width);
    const y = Math.floor((e.clientY - r.top) * frameH / r.height);
    if (x < 0 || y < 0 || x >= frameW || y >= frameH) return null;
    return [x, y];
  }
  function pointerAt(p) {
    const last = queue[queue.length - 1];
    if (last && last[0] === kPointer) {  // only where the pointer is now matters
      last[2] = p[0];
      last[3] = p[1];
      return;
    }
    post([kPointer, 0, p[0], p[1]]);
  }
  canvas.addEventListener('mousedown', (e) => {
    if (e.button !== 0 || g.hasEnded) return;
    const p = framePoint(e);
    if (p) post([kClick, 0, p[0], p[1]]);
  });
  canvas.addEventListener('mousemove', (e) => {
    if (!g.hasEnded) pointerAt(framePoint(e) || [-1, -1]);
  });
  canvas.addEventListener('mouseleave', () => {
    if (!g.hasEnded) pointerAt([-1, -1]);
  });
  // Browsers announce a pad only once it has been used; until then nothing asks for pads.
  let padsAnnounced = false;
  window.addEventListener('gamepadconnected', () => {
    padsAnnounced = true;
    if (wake) wake();
  });

  // A key goes down or up, from the keyboard or the page's touch controls alike.
  g.keyDown = (vk, repeat) => {
    if (g.hasEnded) return;
    const k = keyOf(vk);
    if (!k.down && !repeat) k.pressed = true;
    if (!k.down) k.polledSinceDown = false;
    k.down = true;
    k.upAtPoll = false;
    post([kKeyDown, vk, 0, 0]);  // auto-repeats too, as the desktop sends them
  };
  g.keyUp = (vk) => {
    const k = keyOf(vk);
    k.down = false;
    k.upAtPoll = false;
  };
  // The game looks at P only while it plays, once a frame; a key that is up when it looks does
  // not count. A tap on the page's P may end before the next frame (a frame may come late), so
  // during play its key stays down until the game has looked once, at most `maxMs`; outside play
  // it goes up at once, as the keyboard's P does.
  let pPolledAt = -Infinity;  // performance.now() of the game's last look at P
  g.inPlay = (ms) => performance.now() - pPolledAt < ms;
  g.keyUpOncePolled = (vk, maxMs) => {
    const k = keyOf(vk);
    if (k.polledSinceDown || !g.inPlay(500)) return g.keyUp(vk);
    k.upAtPoll = true;
    setTimeout(() => {
      if (k.upAtPoll) g.keyUp(vk);
    }, maxMs);
  };
  g.pollKey = (vk) => {
    if (vk === shared.keys.kP) pPolledAt = performance.now();
    const k = keys.get(vk);
    if (!k) return 0;
    const bits = (k.down ? 1 : 0) | (k.pressed ? 2 : 0);
    k.pressed = false;
    k.polledSinceDown = true;
    if (k.upAtPoll) g.keyUp(vk);
    return bits;
  };
  g.pending = () => queue.length;
  g.next = (out) => {
    if (queue.length === 0) return 0;
    HEAP32.set(queue.shift(), out >> 2);
    return 1;
  };
  // Resolves at the first event or after ms milliseconds, whichever comes first.
  g.wait = (ms) => new Promise((resolve) => {
    if (queue.length > 0) return resolve();
    const timer = setTimeout(done, Math.max(0, ms));
    function done() {
      clearTimeout(timer);
      wake = null;
      resolve();
    }
    wake = done;
  });
  g.samplePads = (out, max) => {
    if (!padsAnnounced || !navigator.getGamepads) return 0;
    let n = 0;
    for (const pad of navigator.getGamepads()) {
      if (!pad || !pad.connected || pad.mapping !== 'standard' || n >= max) continue;
      let buttons = 0;
      pad.buttons.forEach((b, i) => {
        if (i < 32 && b.pressed) buttons |= 1 << i;
      });
      // The axes as they come: StickValue (StandardPad.cpp) is their one translation.
      HEAPF64.set([pad.index, buttons >>> 0, Number(pad.axes[0]), Number(pad.axes[1])],
                  (out >> 3) + 4 * n);
      ++n;
    }
    return n;
  };

  // ---- Files
  g.listing = new Map();  // served file name -> bytes, made at build time
  g.integrity = new Map();  // served file name -> its digest ("sha256-..."), from the listing
  g.stages = [];          // the game's files in the order to fetch them (the listing's)
  g.build = '';
  const fetched = new Map();  // name -> Promise of its bytes (null when it cannot be had)
  // The exact name when listed, else the first listed name equal but for letter case.
  function find(name) {
    if (g.listing.has(name)) return name;
    const lower = name.toLowerCase();
    for (const n of g.listing.keys()) if (n.toLowerCase() === lower) return n;
    return name;
  }
  // A download whose bytes stop coming for this long counts as failed, as an absent file does;
  // a slow download that keeps moving is never cut.
  const kStallMs = 5000;
  // Whether the bytes read are the listed ones, by the listing's digest. Subresource Integrity
  // hashes them, on the bytes already read (a blob: address): crypto.subtle is missing on plain-http
  // hosts, and a fetch that carries the digest itself gives its body only once it is whole, so
  // neither its stall nor its length could be watched.
  async function listedBytes(name, bytes) {
    if (name === 'files.json') return true;
    await listing.catch(() => {});
    const digest = g.integrity.get(name);
    if (!digest) return true;
    const address = URL.createObjectURL(new Blob([bytes]));
    try {
      await (await fetch(address, { integrity: digest })).arrayBuffer();
      return true;
    } catch (e) {
      return false;
    } finally {
      URL.revokeObjectURL(address);
    }
  }
  const kNotListed = 'its bytes are not the listed ones';
  // Resolves to { bytes } or { why } (plain words). `limit` gives the listed length, or undefined
  // while it is not known yet: a read stops there, and what a refused body brought is let go.
  // `reload` asks past the browser's cache, whose copy may be the bad one (revalidated, a 304
  // keeps it).
  async function download(name, limit, reload) {
    const listed = () => (typeof limit === 'function' ? limit() : limit);
    const stop = new AbortController();
    let timer = 0;
    let stalled = () => {};
    // Resolves to null when no bytes come for kStallMs: the deadline races each step itself,
    // since an aborted fetch does not always end a read of its body under way.
    const deadline = () => new Promise((resolve) => {
      clearTimeout(timer);
      stalled = () => resolve(null);
      timer = setTimeout(() => {
        stop.abort();
        stalled();
      }, kStallMs);
    });
    const parts = [];
    let length = 0;
    try {
      const r = await Promise.race([
        fetch(encodeURIComponent(name).replace(/%2F/g, '/'),
              { signal: stop.signal, cache: reload ? 'reload' : 'default' }), deadline()]);
      if (!r) throw new Error('stalled');
      if (r.status !== 200) return { why: 'the server answered ' + r.status + (r.statusText ? ' ' + r.statusText : '') };
      const declared = Number(r.headers.get('Content-Length'));
      const plain = !r.headers.get('Content-Encoding');
      if (plain && declared > 0 && listed() !== undefined && declared > listed()) {
        stop.abort();
        return { why: 'the server offers ' + declared + ' bytes where the listing says ' + listed() };
      }
      const reader = r.body.getReader();
      for (;;) {
        const step = await Promise.race([reader.read(), deadline()]);
        if (!step) throw new Error('stalled');
        if (step.done) break;
        length += step.value.byteLength;
        if (listed() !== undefined && length > listed()) {
          stop.abort();
          reader.cancel().catch(() => {});
          parts.length = 0;
          return { why: 'it is longer than the ' + listed() + ' bytes the listing says (read stopped at ' + length + ')' };
        }
        parts.push(step.value);
      }
    } catch (e) {
      parts.length = 0;
      return { why: stop.signal.aborted ? 'no bytes came for ' + kStallMs / 1000 + ' s' : 'the network failed (' + e.message + ')' };
    } finally {
      clearTimeout(timer);
    }
    if (listed() !== undefined && length !== listed())
      return { why: 'it has ' + length + ' bytes where the listing says ' + listed() };
    const bytes = new Uint8Array(length);
    let at = 0;
    for (const part of parts) {
      bytes.set(part, at);
      at += part.byteLength;
    }
    parts.length = 0;
    if (!(await listedBytes(name, bytes))) return { why: kNotListed };
    return { bytes };
  }
  // One of the program's own files cannot be had: the console and the page say which and why.
  function failed(name, why) {
    console.error('glumpo: ' + name + ' could not be loaded: ' + why);
    if (window.glumpoFailed) window.glumpoFailed(name, why);
    throw new Error(name + ': ' + why);
  }
  // The program's own files (the listing, the wasm): a second try, then the page says which
  // could not be loaded.
  async function downloadOrFail(name, limit) {
    let got = await download(name, limit);
    if (!got.bytes) got = await download(name, limit, true);
    if (!got.bytes) failed(name, got.why);
    return got.bytes;
  }
  let lastRead = null;  // { name, length } of the file read last, to name a picture that is broken
  function fetchFile(name) {
    let p = fetched.get(name);
    if (!p) {
      // Artwork whose digest fails is asked for once more past the cache, then left out.
      p = download(name, g.listing.get(name))
        .then((got) => (got.why === kNotListed ? download(name, g.listing.get(name), true) : got))
        .then((got) => {
          if (got.bytes && got.bytes.length > 0) return got.bytes;
          console.warn('glumpo: ' + name + ' refused: ' + (got.why || 'it is empty') + '; the game goes on without it');
          return null;
        });
      fetched.set(name, p);
    }
    return p;
  }
  g.fileSize = (name) => g.listing.get(find(name)) || 0;
  g.readFile = async (name, maxBytes, sizeOut) => {
    const n = find(name);
    const listed = g.listing.get(n) || 0;
    if (listed <= 0 || listed > maxBytes) return 0;
    const bytes = await fetchFile(n);
    if (!bytes || bytes.length > maxBytes) return 0;
    lastRead = { name: n, length: bytes.length };
    const ptr = _malloc(bytes.length);
    if (!ptr) return 0;
    HEAPU8.set(bytes, ptr);
    HEAP32[sizeOut >> 2] = bytes.length;
    return ptr;
  };
  g.address = (name) => new URL(encodeURIComponent(find(name)), document.baseURI).href;
  g.folder = () => new URL('.', document.baseURI).pathname;
  g.newString = (s) => {
    const size = lengthBytesUTF8(s) + 1;
    const ptr = _malloc(size);
    if (ptr) stringToUTF8(s, ptr, size);
    return ptr;
  };

  // A 2d context on a canvas of the page's own, never shown: an OffscreenCanvas where the browser
  // has one, else an ordinary canvas element (Safari before 16.4), which draws the same pixels.
  function context2d(width, height, options) {
    const c = typeof OffscreenCanvas === 'function'
      ? new OffscreenCanvas(width, height)  // eslint-disable-line compat/compat -- checked here
      : Object.assign(document.createElement('canvas'), { width, height });
    return c.getContext('2d', options);
  }

  // ---- Pictures
  g.decodePicture = async (ptr, length, width, height, out) => {
    const bytes = HEAPU8.slice(ptr, ptr + length);
    try {
      const bitmap = await createImageBitmap(new Blob([bytes]),
        { premultiplyAlpha: 'none', colorSpaceConversion: 'none' });
      if (bitmap.width !== width || bitmap.height !== height) {
        bitmap.close();
        throw new Error('unexpected size');
      }
      const c = context2d(width, height, { willReadFrequently: true });
      c.drawImage(bitmap, 0, 0);
      bitmap.close();
      const rgba = c.getImageData(0, 0, width, height).data;
      const pixels = HEAPU32.subarray(out >> 2, (out >> 2) + width * height);
      for (let i = 0, j = 0; i < pixels.length; ++i, j += 4)
        pixels[i] = (rgba[j] << 16) | (rgba[j + 1] << 8) | rgba[j + 2];
      return 1;
    } catch (e) {
      // Broken: no picture, as a broken file on the desktop.
      const name = lastRead && lastRead.length === length ? lastRead.name : 'a picture';
      console.warn('glumpo: ' + name + ' refused: it is no picture the browser can decode; the game goes on without it');
      return 0;
    }
  };

  // ---- Text
  const fontFamilies = shared.fonts.map((f) => f.family);  // in platform::FontFace order
  const text2d = context2d(64, 32, { willReadFrequently: true });
  function fontOf(face, px) {
    return px + 'px ' + (fontFamilies[face] || fontFamilies[2]) + ', sans-serif';
  }
  // A line's height is the font's ascent and descent, whatever its text. The canvas tells them
  // where it has fontBoundingBox* (Firefox before 116 has not); else the page's own layout does,
  // once per face and size: an inline box in the font reaches the font's ascent above its
  // baseline and its descent below. Chromium, Firefox and WebKit give both ways the same whole
  // pixels, every face at 6 to 40 px.
  const fontLines = new Map();  // font -> [ascent, descent] as laid out
  function lineOf(font) {
    let line = fontLines.get(font);
    if (line) return line;
    const box = document.createElement('div');
    box.style.cssText = 'position: absolute; left: -10000px; top: 0; visibility: hidden; white-space: nowrap';
    const text = document.createElement('span');
    text.style.font = font;
    text.style.lineHeight = 'normal';
    text.textContent = 'Hg';
    const baseline = document.createElement('span');
    baseline.style.cssText = 'display: inline-block; width: 0; height: 0; vertical-align: baseline';
    text.appendChild(baseline);
    box.appendChild(text);
    document.body.appendChild(box);
    const t = text.getBoundingClientRect(), b = baseline.getBoundingClientRect();
    box.remove();
    line = [Math.ceil(b.top - t.top), Math.ceil(t.bottom - b.top)];
    fontLines.set(font, line);
    return line;
  }
  g.measureText = (face, px, text, out) => {
    const font = fontOf(face, px);
    text2d.font = font;
    const m = text2d.measureText(text);
    /* eslint-disable no-restricted-properties -- checked here */
    const line = typeof m.fontBoundingBoxAscent === 'number'
      ? [Math.ceil(m.fontBoundingBoxAscent), Math.ceil(m.fontBoundingBoxDescent)] : lineOf(font);
    /* eslint-enable no-restricted-properties */
    HEAP32.set([Math.ceil(m.width), line[0] + line[1], line[0]], out >> 2);
  };
  g.drawText = (face, px, text, width, height, ascent, out) => {
    const c = text2d.canvas;
    if (c.width < width || c.height < height) {
      c.width = Math.max(c.width, width);
      c.height = Math.max(c.height, height);
    }
    text2d.clearRect(0, 0, width, height);
    text2d.font = fontOf(face, px);
    text2d.fillStyle = '#fff';
    text2d.textBaseline = 'alphabetic';
    text2d.fillText(text, 0, ascent);
    const rgba = text2d.getImageData(0, 0, width, height).data;
    for (let i = 0; i < width * height; ++i) HEAPU8[out + i] = rgba[4 * i + 3];
  };

  // ---- Sound. A page may sound only after a gesture, and a touch's press is none (its release
  // is): the audio context is made at the first press of a key or a pointer, suspended where the
  // browser wants it so, and a clip asked for then starts on it at once; that press's release (or
  // any later press) resumes it, so the first COIN sounds at most the tap's length late. Nothing
  // waits on resume(): without a sound device Firefox never settles it.
  let audio = null;   // made at the first press
  let voice = null;   // the clip that plays: { source, gain }
  const clips = new Map();  // clip address -> AudioBuffer, or null for a clip that cannot play
  function resumeAudio() {
    if (!audio || audio.state !== 'suspended') return;
    try {
      const resumed = audio.resume();
      if (resumed) resumed.catch(() => {});  // refused before a gesture; the next one tries again
    } catch (e) {
      // the same
    }
  }
  function startAudio() {
    try {
      if (!audio) audio = new AudioContext();
    } catch (e) {
      audio = null;
    }
    resumeAudio();
  }
  for (const type of ['keydown', 'pointerdown']) window.addEventListener(type, startAudio, { capture: true });
  for (const type of ['keyup', 'pointerup', 'touchend']) window.addEventListener(type, resumeAudio, { capture: true });
  // A PCM RIFF WAVE (8 or 16 bits, any channels) as an AudioBuffer; null for anything else.
  function waveBuffer(bytes) {
    const v = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
    const tag = (at) => String.fromCharCode(bytes[at], bytes[at + 1], bytes[at + 2], bytes[at + 3]);
    if (bytes.length < 12 || tag(0) !== 'RIFF' || tag(8) !== 'WAVE') return null;
    let format = null;
    for (let at = 12; at + 8 <= bytes.length;) {
      const size = v.getUint32(at + 4, true);
      const body = at + 8;
      if (tag(at) === 'fmt ' && size >= 16 && body + 16 <= bytes.length) {
        format = { code: v.getUint16(body, true), channels: v.getUint16(body + 2, true),
                   rate: v.getUint32(body + 4, true), bits: v.getUint16(body + 14, true) };
      } else if (tag(at) === 'data' && format) {
        const code = format.code, channels = format.channels, rate = format.rate, bits = format.bits;
        if (code !== 1 || channels < 1 || (bits !== 8 && bits !== 16)) return null;
        const step = channels * bits / 8;
        const frames = Math.floor(Math.min(size, bytes.length - body) / step);
        if (frames <= 0) return null;
        const buffer = new AudioBuffer({ length: frames, numberOfChannels: channels, sampleRate: rate });
        for (let ch = 0; ch < channels; ++ch) {
          const samples = buffer.getChannelData(ch);
          for (let i = 0; i < frames; ++i) {
            const p = body + i * step + ch * bits / 8;
            samples[i] = bits === 8 ? (bytes[p] - 128) / 128 : v.getInt16(p, true) / 32768;
          }
        }
        return buffer;
      }
      at = body + size + (size & 1);
    }
    return null;
  }
  // A clip cut by the next one (or by a silence) does not stop dead, which would click (a step of
  // its whole level), but fades out beneath it, as on the desktop: each clip plays through a gain
  // of its own, which the cut ramps from full to nothing over 3 ms, and its source stops at the
  // ramp's end. The clip that cuts it starts at once.
  const kFadeSeconds = 0.003;
  function fadeOut(cut) {
    const now = audio.currentTime, end = now + kFadeSeconds;
    try {
      cut.gain.gain.setValueAtTime(1, now);
      cut.gain.gain.linearRampToValueAtTime(0, end);
      cut.source.stop(end);
    } catch (e) {
      // already ended
    }
  }
  g.silence = () => {
    if (voice) {
      fadeOut(voice);
      voice = null;
    }
  };
  g.play = (ptr, length) => {
    if (!audio) return;  // nothing pressed yet: no context to play it on
    const key = ptr + ':' + length;
    if (!clips.has(key)) {
      let buffer = null;
      try {
        buffer = waveBuffer(HEAPU8.slice(ptr, ptr + length));
      } catch (e) {
        buffer = null;
      }
      clips.set(key, buffer);
    }
    g.silence();
    const buffer = clips.get(key);
    if (!buffer) return;
    const source = audio.createBufferSource();
    const gain = audio.createGain();
    source.buffer = buffer;
    source.connect(gain);
    gain.connect(audio.destination);
    const playing = { source, gain };
    source.onended = () => {
      if (voice === playing) voice = null;
      gain.disconnect();
    };
    source.start();
    voice = playing;
  };

  // ---- Sleeping. After a touch starts, the browser holds timers back for up to about 100 ms
  // (to favour a scroll the page might start), which stalled frames under a finger; a sleep then
  // waits on messages instead, which are not held back, at the price of a busy wait while the
  // screen is touched.
  let touchedAt = -Infinity;
  const channel = new MessageChannel();
  let waking = null;  // the sleep under way: { until, resolve }
  function wakeByMessages() {
    channel.port1.onmessage = () => {
      if (!waking) return;
      if (performance.now() < waking.until) return void channel.port2.postMessage(0);
      const w = waking;
      waking = null;
      w.resolve();
    };
    channel.port2.postMessage(0);
  }
  for (const type of ['touchstart', 'touchmove', 'touchend']) {
    window.addEventListener(type, () => {
      touchedAt = performance.now();
      if (waking && !waking.byMessages) {  // a sleep begun on a timer, which is now held back
        waking.byMessages = true;
        wakeByMessages();
      }
    }, { passive: true, capture: true });
  }
  g.sleep = (ms) => new Promise((resolve) => {
    const until = performance.now() + ms;
    const w = { until, resolve, byMessages: until - touchedAt <= 300 };
    waking = w;
    if (w.byMessages) return wakeByMessages();
    setTimeout(() => {
      if (waking !== w) return;
      waking = null;
      resolve();
    }, ms);
  });
  // Each sleep's length, start and end (WebClock::SleepMs); the tests' probes time frames here.
  g.slept = () => {};

  // ---- The canvas. A present hands over the display's copy of the frame (WebScreen's, in
  // ImageData's byte order, the rectangles already taken in) and what it changed; the page puts the
  // union of what changed since the last time on the canvas once per animation frame, one
  // transfer, so that the canvas's cost is never part of the game's frame, in any engine (a
  // putImageData costs WebKit about 0.13 ms whatever its size). Presents come every 10 ms and
  // animation frames every 16: the last present of a burst is the one shown. A hidden page has no
  // animation frames and draws nothing; what changed meanwhile shows when it is back.
  //
  // Where the frame is shown at a size that is no whole scale (full screen), the canvas holds it
  // enlarged by the whole factor of sharp bilinear, each frame pixel a square block, for the
  // browser's smooth scaling to reduce to the size shown.
  let zoom = 1;
  let plain = null;  // the frame at 1x while the canvas holds it enlarged
  let presented = null;  // the display's pixels: { rgba, width, height }
  let changed = null;  // [x0, y0, x1, y1] presented since the last draw, or null
  let drawBooked = false;
  function draw() {
    if (!presented || !changed) return;
    const x = changed[0], y = changed[1], w = changed[2] - x, h = changed[3] - y;
    changed = null;
    const image = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, presented.rgba, presented.width * presented.height * 4),
                                presented.width, presented.height);
    if (zoom === 1) {
      screen2d.putImageData(image, 0, 0, x, y, w, h);
    } else {
      plain.putImageData(image, 0, 0, x, y, w, h);
      screen2d.imageSmoothingEnabled = false;
      screen2d.drawImage(plain.canvas, x, y, w, h, x * zoom, y * zoom, w * zoom, h * zoom);
    }
    if (g.firstPaintMs === 0) {
      g.firstPaintMs = performance.now();
      fetchLaterStages(firstStage);
      if (Module['onFirstPaint']) Module['onFirstPaint']();
    }
  }
  function drawWhole() {
    changed = [0, 0, frameW, frameH];
    draw();
  }
  function setZoom(k) {
    if (k === zoom) return;
    if (!plain) plain = context2d(frameW, frameH, { alpha: false });
    zoom = k;
    canvas.width = frameW * zoom;  // which clears it: drawn anew at once
    canvas.height = frameH * zoom;
    drawWhole();
  }
  g.put = (rgba, width, height, rects, count) => {
    presented = { rgba, width, height };
    for (let i = 0; i < count; ++i) {
      const at = (rects >> 2) + 4 * i;
      const x0 = HEAP32[at], y0 = HEAP32[at + 1], x1 = x0 + HEAP32[at + 2], y1 = y0 + HEAP32[at + 3];
      if (!changed) changed = [x0, y0, x1, y1];
      else changed = [Math.min(changed[0], x0), Math.min(changed[1], y0), Math.max(changed[2], x1), Math.max(changed[3], y1)];
    }
    if (drawBooked) return;
    drawBooked = true;
    requestAnimationFrame(() => {
      drawBooked = false;
      draw();
    });
  };
  // Whether a present still waits for its animation frame (the test driver reads after it).
  g.drawPending = () => drawBooked;
  // The display goes (the program's end): what it presented last is drawn, and its pixels let go.
  g.displayGone = () => {
    draw();
    presented = null;
  };
  g.cursor = (shown) => {
    canvas.style.cursor = shown ? '' : 'none';
  };
  g.show = () => {
    document.body.classList.add('running');
    g.layout();
  };
  // The frame's size on the page, in device pixels, by the shared rules (common/Scaling): in a
  // page the largest whole scale that fits, so each frame pixel is a sharp square, scaled down
  // smoothly where even 1x does not fit; in full screen the desktop's rule, which fills the height
  // (sharp bilinear where that is no whole scale). A touch device leaves room for its buttons:
  // under the frame when upright, in a column on each side when held sideways; there the frame
  // fills the room below 1x (CSS pixels), whole scales above.
  g.layout = () => {
    if (!runtimeInitialized) return;
    const ratio = window.devicePixelRatio || 1;
    const body = document.body;
    const touch = body.classList.contains('touch');
    body.classList.toggle('landscape', touch && window.innerWidth > window.innerHeight);
    let areaW = window.innerWidth, areaH = window.innerHeight;
    if (touch && body.classList.contains('landscape')) {
      for (const side of document.querySelectorAll('#touch .side')) areaW -= side.offsetWidth;
    } else if (touch) {
      areaH -= document.getElementById('touch').offsetHeight;
    }
    const fullscreen = Boolean(fullscreenElement()) && !touch;
    // A phone's whole scales count in CSS pixels: 1x in its device pixels would be a stamp.
    const unit = touch ? 1 : ratio;
    const fit = Module['_glumpo_web_fit'](frameW, frameH, Math.floor(areaW * unit),
                                          Math.floor(areaH * unit), fullscreen ? 1 : 0);
    const w = Math.floor(fit / 65536), h = fit % 65536;
    const whole = w % frameW === 0 && h % frameH === 0;
    // Below 1x the browser's smooth reduction does it all; above, the canvas is enlarged first.
    setZoom(whole || w < frameW ? 1 : Module['_glumpo_web_prescale'](frameW, frameH, w, h));
    canvas.style.width = (w / unit) + 'px';
    canvas.style.height = (h / unit) + 'px';
    canvas.classList.toggle('smooth', !whole);
  };
  window.addEventListener('resize', () => g.layout());
  // Full screen: unprefixed where the browser has it, else WebKit's own (Safari before 16.4), whose
  // calls give no promise; an iPhone has neither, and its page shows no full-screen button.
  const root = document.documentElement;
  function fullscreenElement() {
    // eslint-disable-next-line compat/compat -- checked here
    return document.fullscreenElement || document.webkitFullscreenElement || null;
  }
  for (const type of ['fullscreenchange', 'webkitfullscreenchange']) document.addEventListener(type, () => g.layout());
  g.toggleFullscreen = () => {
    /* eslint-disable compat/compat, no-restricted-properties -- checked here */
    const leave = document.exitFullscreen || document.webkitExitFullscreen;
    const enter = root.requestFullscreen || root.webkitRequestFullscreen;
    /* eslint-enable compat/compat, no-restricted-properties */
    const asked = fullscreenElement() ? leave && leave.call(document) : enter && enter.call(root);
    if (asked && typeof asked.catch === 'function') asked.catch(() => {});
  };

  // ---- The note beside the frame (WebScreen::ShowNote): over the canvas's right margin, from
  // the frame's column `column` to the page's edge, never in the canvas's pixels; across where
  // it fits, else down the margin, as the desktop's window draws it.
  let noteBox = null;
  let noteColumn = frameW;
  function placeNote() {
    if (!noteBox || noteBox.hidden) return;
    const r = canvas.getBoundingClientRect();
    const left = r.left + r.width * noteColumn / frameW;
    const scale = r.height / frameH;
    Object.assign(noteBox.style, { left: left + 'px', top: r.top + 'px', height: r.height + 'px',
                                   width: Math.max(0, window.innerWidth - left) + 'px',
                                   fontSize: Math.max(9, 12 * scale) + 'px',
                                   padding: (4 * scale) + 'px' });
    noteBox.classList.remove('down');
    noteBox.classList.toggle('down', noteBox.scrollWidth > noteBox.clientWidth);
  }
  g.note = (text, column) => {
    if (!noteBox) {
      noteBox = document.createElement('div');
      noteBox.id = 'frame-note';
      noteBox.setAttribute('role', 'status');
      noteBox.style.cssText = 'position: fixed; box-sizing: border-box; overflow: hidden; ' +
        'white-space: nowrap; pointer-events: none; color: #ffc040; line-height: 1.2; z-index: 4; ' +
        'font-family: "DejaVu Sans", sans-serif;';
      const style = document.createElement('style');
      style.textContent = '#frame-note.down { writing-mode: vertical-rl; }';
      document.head.appendChild(style);
      document.body.appendChild(noteBox);
    }
    noteColumn = column;
    noteBox.textContent = text;
    noteBox.hidden = text === '';
    placeNote();
  };
  window.addEventListener('resize', placeNote);
  document.addEventListener('fullscreenchange', () => requestAnimationFrame(placeNote));

  // ---- The desktop
  g.open = (address) => {
    window.open(address, '_blank', 'noopener');
  };
  g.identity = (caption, png, size) => {
    document.title = caption;
    const bytes = HEAPU8.slice(png, png + size);
    const signature = [137, 80, 78, 71, 13, 10, 26, 10];
    if (size <= signature.length || signature.some((b, i) => bytes[i] !== b)) return;
    const link = document.querySelector('link[rel="icon"]');
    if (link) link.href = URL.createObjectURL(new Blob([bytes], { type: 'image/png' }));
  };
  // A game in play keeps the screen on (the Screen Wake Lock API, where the browser has it); a
  // paused one lets it sleep, though it is still a game (g.awake, which the page's offer of a new
  // version waits on). The browser drops the lock when the page is hidden, so it is asked for
  // again when it shows.
  g.awake = false;
  g.paused = false;
  g.wakeLock = null;
  g.keepAwake = (awake, paused) => {
    g.awake = awake;
    g.paused = awake && paused;
    if (!awake || g.paused) {
      if (g.wakeLock) g.wakeLock.release().catch(() => {});
      g.wakeLock = null;
    } else if (!g.wakeLock && document.visibilityState === 'visible') {
      const wakeLock = navigator.wakeLock;  // eslint-disable-line compat/compat -- checked here
      if (!wakeLock) return;
      wakeLock.request('screen').then((sentinel) => {
        if (g.awake && !g.paused && !g.wakeLock) g.wakeLock = sentinel;
        else sentinel.release().catch(() => {});
        sentinel.addEventListener('release', () => { if (g.wakeLock === sentinel) g.wakeLock = null; });
      }).catch(() => {});
    }
  };
  document.addEventListener('visibilitychange', () => { if (g.awake) g.keepAwake(true, g.paused); });
  // The program has ended (Esc): the page says so and how to start again.
  g.ended = () => {
    g.hasEnded = true;
    canvas.style.cursor = '';
    document.body.classList.add('ended');
  };

  // ---- Loading, in the order the player needs it. From the page's first bytes (its preload
  // hints) the listing, the wasm, the fonts and the listing's first stage (what the attract screen
  // draws) come at once; once the attract screen is complete, each later stage, file by file in
  // its order: the first level's maze, then the next levels'. Then the page may keep the build
  // for offline play (Module.onFetched), from what it has just downloaded.
  function fetchStage(stage) {
    return Promise.all(stage.filter((name) => g.fileSize(name) > 0).map((name) => fetchFile(find(name))));
  }
  async function fetchLaterStages(firstStage) {
    await firstStage;
    for (const stage of g.stages.slice(1)) {
      for (const name of stage) {
        if (g.fileSize(name) > 0) await fetchFile(find(name));
      }
    }
    if (Module['onFetched']) Module['onFetched']();
  }
  let listingKnown = false;
  const listing = downloadOrFail('files.json').then((bytes) => {
    let l = null;
    try {
      l = JSON.parse(new TextDecoder().decode(bytes));
    } catch (e) {
      l = null;
    }
    if (!l || typeof l.files !== 'object') failed('files.json', 'it is no listing');
    g.build = String(l.build || '');
    const files = l.files || {};
    for (const name of Object.keys(files)) g.listing.set(name, Number(files[name]));
    const digests = l.integrity && typeof l.integrity === 'object' ? l.integrity : {};
    for (const name of Object.keys(digests)) {
      if (typeof digests[name] === 'string') g.integrity.set(name, digests[name]);
    }
    g.stages = Array.isArray(l.stages) ? l.stages.filter(Array.isArray) : [];
    listingKnown = true;
  });
  // The wasm, named as the program's script is, read with the same deadline and limit.
  const script = document.currentScript ? new URL(document.currentScript.src).pathname : 'glumpo.js';
  const wasmName = script.slice(script.lastIndexOf('/') + 1).replace(/\.js$/, '.wasm');
  Module['instantiateWasm'] = (imports, receive) => {
    downloadOrFail(wasmName, () => (listingKnown ? g.listing.get(wasmName) : undefined))
      .then((bytes) => WebAssembly.instantiate(bytes, imports))
      .then((made) => receive(made.instance, made.module))
      .catch((e) => {
        // A wasm that arrived but does not compile or link here: the page names it, in the
        // browser's words (one that did not arrive has been named already).
        console.error('glumpo: the program could not start: ' + (e.message || e));
        if (window.glumpoFailed) window.glumpoFailed(wasmName, String(e), 0);
      });
    return {};
  };
  let firstStage = null;
  async function prepare() {
    await listing;
    firstStage = fetchStage(g.stages[0] || []);
    await Promise.all(fontFamilies.map(async (family, i) => {
      const bytes = await fetchFile(find(shared.fonts[i].file));
      try {
        if (!bytes) throw new Error('absent');
        const face = new FontFace(family, bytes);
        document.fonts.add(await face.load());
      } catch (e) {
        // the browser's sans-serif stands in
      }
    }));
  }
  // The browser test and the figures inject tools/web/probes.js, which takes its look here;
  // the served page never has it.
  if (typeof window.glumpoProbes === 'function') window.glumpoProbes(g);
  Module['preRun'] = [].concat(Module['preRun'] || [], () => {
    addRunDependency('glumpo-prepare');
    // Without its listing the game does not start; the page says why (failed() has, or the page's
    // handler of what is thrown before the start does).
    prepare().then(() => removeRunDependency('glumpo-prepare'));
  });
})();
