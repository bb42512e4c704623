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
    g.startAudio();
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
    if (vk === shared.keys.kEscape && document.fullscreenElement) return;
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
    const x = Math.floor((e.clientX - r.left) * canvas.width / r.width);
    const y = Math.floor((e.clientY - r.top) * canvas.height / r.height);
    if (x < 0 || y < 0 || x >= canvas.width || y >= canvas.height) return null;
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
    g.startAudio();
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
  window.addEventListener('touchend', () => g.startAudio());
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
    k.down = true;
    post([kKeyDown, vk, 0, 0]);  // auto-repeats too, as the desktop sends them
  };
  g.keyUp = (vk) => {
    keyOf(vk).down = false;
  };
  g.pollKey = (vk) => {
    const k = keys.get(vk);
    if (!k) return 0;
    const bits = (k.down ? 1 : 0) | (k.pressed ? 2 : 0);
    k.pressed = false;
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
  function fetchFile(name) {
    let p = fetched.get(name);
    if (!p) {
      p = fetch(encodeURIComponent(name))
        .then((r) => (r.ok ? r.arrayBuffer() : null))
        .then((b) => (b && b.byteLength > 0 ? new Uint8Array(b) : null))
        .catch(() => null);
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

  // ---- Pictures
  g.decodePicture = async (ptr, length, width, height, out) => {
    const bytes = HEAPU8.slice(ptr, ptr + length);
    try {
      const bitmap = await createImageBitmap(new Blob([bytes]),
        { premultiplyAlpha: 'none', colorSpaceConversion: 'none' });
      if (bitmap.width !== width || bitmap.height !== height) {
        bitmap.close();
        return 0;
      }
      const c = new OffscreenCanvas(width, height).getContext('2d', { willReadFrequently: true });
      c.drawImage(bitmap, 0, 0);
      bitmap.close();
      const rgba = c.getImageData(0, 0, width, height).data;
      const pixels = HEAPU32.subarray(out >> 2, (out >> 2) + width * height);
      for (let i = 0, j = 0; i < pixels.length; ++i, j += 4)
        pixels[i] = (rgba[j] << 16) | (rgba[j + 1] << 8) | rgba[j + 2];
      return 1;
    } catch (e) {
      return 0;  // broken: no picture, as a broken file on the desktop
    }
  };

  // ---- Text
  const fontFamilies = shared.fonts.map((f) => f.family);  // in platform::FontFace order
  const text2d = new OffscreenCanvas(64, 32).getContext('2d', { willReadFrequently: true });
  function fontOf(face, px) {
    return px + 'px ' + (fontFamilies[face] || fontFamilies[2]) + ', sans-serif';
  }
  g.measureText = (face, px, text, out) => {
    text2d.font = fontOf(face, px);
    const m = text2d.measureText(text);
    const ascent = Math.ceil(m.fontBoundingBoxAscent);
    const descent = Math.ceil(m.fontBoundingBoxDescent);
    HEAP32.set([Math.ceil(m.width), ascent + descent, ascent], out >> 2);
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

  // ---- Sound
  let audio = null;   // made at the first gesture
  let voice = null;   // the clip that plays
  const clips = new Map();  // clip address -> AudioBuffer, or null for a clip that cannot play
  g.startAudio = () => {
    try {
      if (!audio) audio = new AudioContext();
      if (audio.state === 'suspended') audio.resume();
    } catch (e) {
      audio = null;
    }
  };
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
  g.silence = () => {
    if (voice) {
      try { voice.stop(); } catch (e) { /* already ended */ }
      voice = null;
    }
  };
  g.play = (ptr, length) => {
    if (!audio) return;  // no gesture yet: the browser would not play it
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
    source.buffer = buffer;
    source.connect(audio.destination);
    source.onended = () => {
      if (voice === source) voice = null;
    };
    source.start();
    voice = source;
  };

  // Each sleep's length, start and end (WebClock::SleepMs); the tests' probes time frames here.
  g.slept = () => {};

  // ---- The canvas
  g.put = (rgba, width, height, rects, count) => {
    const image = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, rgba, width * height * 4),
                                width, height);
    for (let i = 0; i < count; ++i) {
      const r = HEAP32.subarray((rects >> 2) + 4 * i, (rects >> 2) + 4 * i + 4);
      screen2d.putImageData(image, 0, 0, r[0], r[1], r[2], r[3]);
    }
    if (!g.firstPaintMs) {
      requestAnimationFrame(() => {
        g.firstPaintMs = performance.now();
        fetchLaterStages();
        if (Module['onFirstPaint']) Module['onFirstPaint']();
      });
    }
  };
  g.cursor = (shown) => {
    canvas.style.cursor = shown ? '' : 'none';
  };
  g.show = () => {
    document.body.classList.add('running');
    g.layout();
  };
  // The largest whole scale that fits the page, in device pixels so that each frame pixel is a
  // sharp square; where even 1x does not fit, the frame is scaled down smoothly. A phone gets the
  // largest size that fits, its width as a rule, above its touch controls.
  g.layout = () => {
    if (!runtimeInitialized) return;
    const ratio = window.devicePixelRatio || 1;
    const controls = document.getElementById('touch');
    const touch = Boolean(controls) && document.body.classList.contains('touch');
    const areaW = window.innerWidth, areaH = window.innerHeight - (touch ? controls.offsetHeight : 0);
    let w, h;
    if (touch) {
      const scale = Math.min(areaW / canvas.width, areaH / canvas.height);
      w = Math.floor(canvas.width * scale * ratio);
      h = Math.floor(canvas.height * scale * ratio);
    } else {
      const fit = Module['_glumpo_web_fit'](canvas.width, canvas.height,
        Math.floor(areaW * ratio), Math.floor(areaH * ratio));
      w = Math.floor(fit / 65536);
      h = fit % 65536;
    }
    canvas.style.width = (w / ratio) + 'px';
    canvas.style.height = (h / ratio) + 'px';
    canvas.classList.toggle('smooth', w % canvas.width !== 0 || h % canvas.height !== 0);
  };
  window.addEventListener('resize', () => g.layout());
  g.toggleFullscreen = () => {
    if (document.fullscreenElement) {
      document.exitFullscreen().catch(() => {});
    } else {
      document.documentElement.requestFullscreen().catch(() => {});
    }
  };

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
  // A game in play keeps the screen on (the Screen Wake Lock API, where the browser has it); the
  // browser drops the lock when the page is hidden, so it is asked for again when it shows.
  g.awake = false;
  g.wakeLock = null;
  g.keepAwake = (awake) => {
    g.awake = awake;
    if (!awake) {
      if (g.wakeLock) g.wakeLock.release().catch(() => {});
      g.wakeLock = null;
    } else if (!g.wakeLock && navigator.wakeLock && document.visibilityState === 'visible') {
      navigator.wakeLock.request('screen').then((lock) => {
        if (g.awake && !g.wakeLock) g.wakeLock = lock;
        else lock.release().catch(() => {});
        lock.addEventListener('release', () => { if (g.wakeLock === lock) g.wakeLock = null; });
      }).catch(() => {});
    }
  };
  document.addEventListener('visibilitychange', () => { if (g.awake) g.keepAwake(true); });
  // The program has ended (Esc): the page says so and how to start again.
  g.ended = () => {
    g.hasEnded = true;
    canvas.style.cursor = '';
    document.body.classList.add('ended');
  };

  // ---- Before the game starts: the listing and the fonts; the files of the listing's first
  // stage are asked for at once, so that they are on their way while the program loads. After
  // the first paint, the later stages, one after the other.
  function fetchStage(stage) {
    return Promise.all(stage.filter((name) => g.fileSize(name) > 0).map((name) => fetchFile(find(name))));
  }
  async function fetchLaterStages() {
    for (const stage of g.stages.slice(1)) await fetchStage(stage);
  }
  async function prepare() {
    try {
      const r = await fetch('files.json');
      const listing = await r.json();
      g.build = String(listing.build || '');
      const files = listing.files || {};
      for (const name of Object.keys(files)) g.listing.set(name, Number(files[name]));
      g.stages = Array.isArray(listing.stages) ? listing.stages.filter(Array.isArray) : [];
    } catch (e) {
      g.listing.clear();  // no listing: every file counts as absent
    }
    fetchStage(g.stages[0] || []);
    await Promise.all(fontFamilies.map(async (family, i) => {
      try {
        const face = new FontFace(family, 'url(' + shared.fonts[i].file + ')');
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
    prepare().finally(() => removeRunDependency('glumpo-prepare'));
  });
})();
