// Probes of the page for the browser test and the figures, injected into the real page before its
// scripts run (Playwright's addInitScript); the served page never loads this file. They add to
// Module.glumpo: timing (each frame's work and sleep, the canvas's draws), presentedFrame() (the
// game's last frame as RGBA), settled() (resolves once the canvas has drawn what was presented),
// draws (what the canvas drew, and when), made (each text line measured and drawn, each picture
// decoded, as the game got them, hashed), sound() (the audio context, the clips made, asked for
// and started, one playing) and wakeLocks() (the screen wake locks the page holds, from a
// stand-in for the browser's, which headless browsers refuse).
(function () {
  'use strict';
  // Sound, watched from outside the page's code: the context, the buffers, the sources started.
  const sound = { started: false, clips: 0, playing: null, context: null, starts: [], asked: [] };
  const RealContext = window.AudioContext;
  if (RealContext) {
    window.AudioContext = class extends RealContext {
      constructor(...args) {
        super(...args);
        sound.started = true;
        sound.context = this;
        sound.madeAt = performance.now();
      }
    };
  }
  const RealBuffer = window.AudioBuffer;
  if (RealBuffer) {
    window.AudioBuffer = class extends RealBuffer {
      constructor(...args) {
        super(...args);
        sound.clips++;
      }
    };
  }
  if (window.AudioBufferSourceNode) {
    const start = AudioBufferSourceNode.prototype.start;
    AudioBufferSourceNode.prototype.start = function (...args) {
      sound.playing = this;
      // When each clip started, in which state of its context, and when it ended.
      const record = { at: performance.now(), state: this.context.state, duration: this.buffer.duration, endedAt: 0 };
      sound.starts.push(record);
      this.addEventListener('ended', () => {
        record.endedAt = performance.now();
        if (sound.playing === this) sound.playing = null;
      });
      return start.apply(this, args);
    };
  }

  // The canvas's draws, watched at the canvas API: each put of pixels (the page puts only what it
  // draws), its time, and the animation frame callback it ran in (0: none). The page's animation
  // frame callbacks are counted as they are booked and run, so that a look can wait for the draw
  // outstanding.
  const draws = { list: [], outsideFrames: 0, ms: 0 };
  let frameNumber = 0;
  let inFrame = false;
  let booked = 0;
  let afterDraw = [];
  const realFrame = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = (callback) => {
    booked++;
    return realFrame((time) => {
      booked--;
      frameNumber++;
      inFrame = true;
      try {
        callback(time);
      } finally {
        inFrame = false;
        if (booked === 0) {
          const waiting = afterDraw;
          afterDraw = [];
          for (const resolve of waiting) resolve();
        }
      }
    });
  };
  const kKeptDraws = 4096;
  for (const kind of ['CanvasRenderingContext2D', 'OffscreenCanvasRenderingContext2D']) {
    const proto = window[kind] && window[kind].prototype;
    if (!proto) continue;
    const put = proto.putImageData;
    proto.putImageData = function (...args) {
      const started = performance.now();
      const result = put.apply(this, args);
      const ms = performance.now() - started;
      draws.ms += ms;
      if (!inFrame) draws.outsideFrames++;
      if (draws.list.length < kKeptDraws) draws.list.push({ at: started, ms, frame: inFrame ? frameNumber : 0, rect: args.slice(3, 7) });
      return result;
    };
  }

  // Screen wake locks: each request gives a lock that counts as held until it is released.
  let locksHeld = 0;
  Object.defineProperty(navigator, 'wakeLock', {
    configurable: true,
    value: {
      request: async (type) => {
        if (type !== 'screen') throw new TypeError('no such wake lock: ' + type);
        ++locksHeld;
        const lock = new EventTarget();
        lock.type = type;
        lock.released = false;
        lock.release = async () => {
          if (lock.released) return;
          lock.released = true;
          --locksHeld;
          lock.dispatchEvent(new Event('release'));
        };
        return lock;
      },
    },
  });

  // The page hands its browser side over once it is set up (glumpo-pre.js).
  window.glumpoProbes = (g) => {
    g.sound = () => ({ started: sound.started, clips: sound.clips, playing: Boolean(sound.playing),
                       state: sound.context ? sound.context.state : null, madeAt: sound.madeAt || 0,
                       starts: sound.starts.slice(), asked: sound.asked.slice() });
    // Each clip the game asked the page to play: its address and length in the wasm memory.
    const play = g.play;
    g.play = (ptr, length) => {
      sound.asked.push([ptr, length]);
      play(ptr, length);
    };
    g.wakeLocks = () => locksHeld;
    g.draws = draws;
    g.settled = () => new Promise((resolve) => {
      if (booked === 0) resolve();
      else afterDraw.push(resolve);
    });

    // Each sleep of the play loop and the work between two of them, and the canvas's time.
    const kKept = 8192;  // the last frames kept for medians
    g.timing = { frames: 0, workMs: 0, sleptMs: 0, putMs: 0, puts: 0,
                 work: new Float64Array(kKept), slept: new Float64Array(kKept) };
    const frameSleep = g.contract.frameSleepMs;
    let lastWake = 0;
    g.slept = (ms, start, end) => {
      const t = g.timing;
      // Only the play loop sleeps a frame's length; a longer gap is no frame of play.
      if (ms === frameSleep && lastWake > 0 && start - lastWake < 100) {
        t.work[t.frames % kKept] = start - lastWake;
        t.slept[t.frames % kKept] = end - start;
        t.frames++;
        t.workMs += start - lastWake;
        t.sleptMs += end - start;
      }
      lastWake = ms === frameSleep ? end : 0;
    };

    // What the page's text and pictures gave the game, in order: a line's extent, its coverage,
    // a picture's pixels (hashed), to compare two pages that must draw the same.
    const hash = (values) => {
      let h = 0;
      for (let i = 0; i < values.length; i++) h = (Math.imul(h, 31) + values[i]) | 0;
      return h;
    };
    g.made = { text: [], pictures: [] };
    const measureText = g.measureText, drawText = g.drawText, decodePicture = g.decodePicture;
    g.measureText = (face, px, text, out) => {
      measureText(face, px, text, out);
      g.made.text.push([face, px, text].concat(Array.from(HEAP32.subarray(out >> 2, (out >> 2) + 3))).join(' '));
    };
    g.drawText = (face, px, text, width, height, ascent, out) => {
      drawText(face, px, text, width, height, ascent, out);
      g.made.text.push([face, px, text, 'coverage', hash(HEAPU8.subarray(out, out + width * height))].join(' '));
    };
    g.decodePicture = async (ptr, length, width, height, out) => {
      const ok = await decodePicture(ptr, length, width, height, out);
      const pixels = ok ? hash(HEAPU32.subarray(out >> 2, (out >> 2) + width * height)) : 0;
      g.made.pictures.push([length, width, height, ok, pixels].join(' '));
      return ok;
    };

    let frame = null;  // the game's last presented frame: { ptr, width, height }
    const put = g.put;
    g.put = (rgba, width, height, rects, count, framePtr) => {
      const started = performance.now();
      put(rgba, width, height, rects, count, framePtr);
      frame = { ptr: framePtr, width, height };
      g.timing.putMs += performance.now() - started;
      g.timing.puts++;
    };
    // The game's frame as RGBA bytes, to compare with what the canvas shows.
    g.presentedFrame = () => {
      if (!frame) return null;
      const xrgb = HEAPU32.subarray(frame.ptr >> 2, (frame.ptr >> 2) + frame.width * frame.height);
      const out = new Uint8Array(frame.width * frame.height * 4);
      for (let i = 0; i < xrgb.length; ++i) {
        out[4 * i] = (xrgb[i] >> 16) & 255;
        out[4 * i + 1] = (xrgb[i] >> 8) & 255;
        out[4 * i + 2] = xrgb[i] & 255;
        out[4 * i + 3] = 255;
      }
      return { width: frame.width, height: frame.height, data: out };
    };
  };
})();
