// Touch controls for phones and tablets: a swipe on the canvas holds that arrow key until the next
// swipe, and the buttons under the canvas are the cabinet's keys. Both press the same virtual keys
// as the keyboard, so the game cannot tell them apart. Shown only where the main pointer is a
// finger; a desktop with a mouse and a keyboard sees none of it.
(function () {
  'use strict';
  const touchDevice = window.matchMedia('(pointer: coarse)').matches || navigator.maxTouchPoints > 0;
  if (!touchDevice) return;
  document.body.classList.add('touch');
  const canvas = document.getElementById('screen');
  const input = () => Module.glumpo;

  // The longest a PAUSE tap waits down for the game to look at it (see keyUpOncePolled).
  const kPauseHoldMs = 1000;
  // A finger has to travel this far (CSS pixels) before its move counts as a swipe.
  const kSwipePx = 20;
  // The virtual keys by their names in the game (glumpo-contract.js).
  const keys = Module.glumpo.contract.keys;
  const kLeft = keys.kLeft, kUp = keys.kUp, kRight = keys.kRight, kDown = keys.kDown;

  // ---- The buttons: down while pressed, up on release; PAUSE, the one key the game polls rather
  // than reads as an event, stays down in play until the game has seen it.
  for (const button of document.querySelectorAll('#touch button[data-key]')) {
    const vk = keys[button.dataset.key];
    if (vk === undefined) {
      console.error('touch.js: no virtual key named ' + button.dataset.key);
      continue;
    }
    let pointer = null;
    const release = (e) => {
      if (pointer === null || (e && e.pointerId !== pointer)) return;
      pointer = null;
      button.classList.remove('down');
      if (vk === keys.kP) input().keyUpOncePolled(vk, kPauseHoldMs);
      else input().keyUp(vk);
    };
    button.addEventListener('pointerdown', (e) => {
      e.preventDefault();
      if (pointer !== null) return;
      pointer = e.pointerId;
      button.setPointerCapture(e.pointerId);
      button.classList.add('down');
      input().keyDown(vk, false);
    });
    button.addEventListener('pointerup', release);
    button.addEventListener('pointercancel', release);
    button.addEventListener('contextmenu', (e) => e.preventDefault());
  }

  // ---- Steering: the swipe's main direction becomes the arrow held, until another swipe.
  let held = 0;
  let swipe = null;  // { id, x, y, decided }
  function hold(vk) {
    if (vk === held) return;
    if (held) input().keyUp(held);
    held = vk;
    input().keyDown(vk, false);
  }
  canvas.addEventListener('pointerdown', (e) => {
    if (e.pointerType !== 'touch' || swipe) return;
    swipe = { id: e.pointerId, x: e.clientX, y: e.clientY, decided: false };
  });
  canvas.addEventListener('pointermove', (e) => {
    if (!swipe || e.pointerId !== swipe.id || swipe.decided) return;
    const dx = e.clientX - swipe.x, dy = e.clientY - swipe.y;
    if (Math.max(Math.abs(dx), Math.abs(dy)) < kSwipePx) return;
    swipe.decided = true;
    hold(Math.abs(dx) > Math.abs(dy) ? (dx < 0 ? kLeft : kRight) : (dy < 0 ? kUp : kDown));
  });
  const end = (e) => {
    if (swipe && e.pointerId === swipe.id) swipe = null;
  };
  canvas.addEventListener('pointerup', end);
  // The page forgets every key it held when it loses the focus; so does the steering.
  window.addEventListener('blur', () => {
    held = 0;
  });
  canvas.addEventListener('pointercancel', end);
  // The page's layout leaves room for the buttons.
  if (input() && input().layout) input().layout();
})();
