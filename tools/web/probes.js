// Probes of the page for the browser test and the figures, injected into the real page before its
// scripts run (Playwright's addInitScript); the served page never loads this file. They add to
// Module.glumpo: timing (each frame's work and sleep), presentedFrame() (the game's last frame
// as RGBA), sound() (whether audio started, clips made, one playing) and wakeLocks() (the
// screen wake locks the page holds, from a stand-in for the browser's, which headless browsers
// refuse).
(function () {
  'use strict';
  // Sound, watched from outside the page's code: the context, the buffers, the source that plays.
  const sound = { started: false, clips: 0, playing: null };
  const RealContext = window.AudioContext;
  if (RealContext) {
    window.AudioContext = class extends RealContext {
      constructor(...args) {
        super(...args);
        sound.started = true;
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
      this.addEventListener('ended', () => {
        if (sound.playing === this) sound.playing = null;
      });
      return start.apply(this, args);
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
    g.sound = () => ({ started: sound.started, clips: sound.clips, playing: Boolean(sound.playing) });
    g.wakeLocks = () => locksHeld;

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
