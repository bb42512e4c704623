// Probes of the page for the browser tests and the figures, injected into the real page before its
// scripts run (Playwright's addInitScript, or the first script of a served copy: harness.mjs's
// probedCopy); the served page never loads this file. They add to Module.glumpo: timing (each
// frame's work and sleep), presentedFrame() (the game's last frame as RGBA), sound() (whether
// audio started, clips made, one playing) and canvasPuts() (the putImageData calls so far and
// their time); and window.glumpoSeen, what the page did that an engine's
// driver may not tell: its errors, and the files it saved while asked to keep them instead.
(function () {
  'use strict';
  const seen = { errors: [], downloads: [], catchDownloads: false };
  window.glumpoSeen = seen;
  const consoleError = console.error;
  console.error = function (...args) {
    seen.errors.push(args.map(String).join(' '));
    return consoleError.apply(this, args);
  };
  window.addEventListener('error', (e) => {
    const where = e.filename ? ` @ ${e.filename}:${e.lineno}` : '';
    seen.errors.push('uncaught: ' + (e.error && e.error.message || e.message) + where);
  });
  window.addEventListener('unhandledrejection', (e) => {
    seen.errors.push('unhandled rejection: ' + (e.reason && e.reason.message || e.reason));
  });
  // Every putImageData the page makes, on any canvas, inside the game's frame or not.
  const canvasPuts = { calls: 0, ms: 0 };
  for (const Context of [window.CanvasRenderingContext2D, window.OffscreenCanvasRenderingContext2D]) {
    if (!Context) continue;
    const putImageData = Context.prototype.putImageData;
    Context.prototype.putImageData = function (...args) {
      const started = performance.now();
      try {
        return putImageData.apply(this, args);
      } finally {
        canvasPuts.calls++;
        canvasPuts.ms += performance.now() - started;
      }
    };
  }
  const click = HTMLAnchorElement.prototype.click;
  HTMLAnchorElement.prototype.click = function () {
    if (seen.catchDownloads && this.download && this.href.startsWith('blob:')) {
      seen.downloads.push({ name: this.download, href: this.href });
      return undefined;
    }
    return click.call(this);
  };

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

  // The page hands its browser side over once it is set up (glumpo-pre.js).
  window.glumpoProbes = (g) => {
    g.sound = () => ({ started: sound.started, clips: sound.clips, playing: Boolean(sound.playing) });
    g.canvasPuts = () => ({ calls: canvasPuts.calls, ms: canvasPuts.ms });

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
