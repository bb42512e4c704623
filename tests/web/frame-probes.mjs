// What the browser tests read off the page's frame, inside the page: installProbes() runs there
// (page.evaluate(installProbes)) and adds window.probe, whose readings come from the game's
// presented frame (tools/web/probes.js) and from the canvas.
export function installProbes() {
  const g = Module.glumpo;
  const canvas = document.getElementById('screen');
  const pixel = (f, x, y) => {
    const i = 4 * (y * f.width + x);
    return [f.data[i], f.data[i + 1], f.data[i + 2]];
  };
  window.probe = {
    // Pixels where the canvas shows something other than the game's last frame, now.
    mismatchNow() {
      const f = g.presentedFrame();
      if (!f) return -1;
      const c = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
      let n = 0;
      for (let i = 0; i < f.data.length; i += 4) {
        if (c[i] !== f.data[i] || c[i + 1] !== f.data[i + 1] || c[i + 2] !== f.data[i + 2]) n++;
      }
      return n;
    },
    // The same once the page has drawn what was presented (at its next animation frame).
    async canvasMismatch() {
      await g.settled();
      return probe.mismatchNow();
    },
    countExact(x0, y0, x1, y1, r, gr, b) {
      const f = g.presentedFrame();
      let n = 0;
      for (let y = y0; y < y1; y++) for (let x = x0; x < x1; x++) {
        const p = pixel(f, x, y);
        if (p[0] === r && p[1] === gr && p[2] === b) n++;
      }
      return n;
    },
    // Pixels of a maze picture: neither black nor the field's own navy.
    lit() {
      const f = g.presentedFrame();
      let n = 0;
      for (let y = 60; y < 555; y++) for (let x = 38; x < 486; x++) {
        const p = pixel(f, x, y);
        if (p[0] + p[1] + p[2] > 30 && !(p[0] < 16 && p[1] < 16 && p[2] > 112 && p[2] < 144)) n++;
      }
      return n;
    },
    // The muncher's place: the middle of the yellow on the play field (nothing else there is
    // yellow once "READY!" has gone); null while it cannot be seen.
    muncher() {
      const f = g.presentedFrame();
      let n = 0, sx = 0, sy = 0;
      for (let y = 60; y < 555; y++) for (let x = 38; x < 486; x++) {
        const p = pixel(f, x, y);
        if (p[0] >= 200 && p[1] >= 200 && p[2] <= 80) { n++; sx += x; sy += y; }
      }
      return n < 40 ? null : { x: Math.round(sx / n), y: Math.round(sy / n) };
    },
    // The title label's pixels, to compare two titles.
    title() {
      const f = g.presentedFrame();
      let s = '';
      for (let y = 256; y < 285; y++) for (let x = 38; x < 479; x++) s += pixel(f, x, y)[0] > 128 ? '#' : '.';
      return s;
    },
    // A digest of what the canvas shows, to tell whether it changed.
    canvasDigest() {
      const c = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
      let h = 2166136261;
      for (let i = 0; i < c.length; i += 4) h = Math.imul(h ^ (c[i] | c[i + 1] << 8 | c[i + 2] << 16), 16777619);
      return h >>> 0;
    },
    // The status strip's rows (4 to 52: the scores), as text.
    scoreRows() {
      const f = g.presentedFrame();
      return f ? Array.from(f.data.subarray(4 * f.width * 4, 4 * f.width * 53)).join(',') : null;
    },
    shown() {
      const r = canvas.getBoundingClientRect();
      return { left: r.left, top: r.top, width: r.width, height: r.height,
               smooth: canvas.classList.contains('smooth'),
               rendering: getComputedStyle(canvas).imageRendering };
    },
  };
}
