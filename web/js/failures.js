// What the visitor reads when the page cannot run its program: one plain
// sentence saying what failed and what to do, and a button only where
// acting on it can help (starting the program again after it ran out of
// memory; reloading after a fault left its runtime unusable). A page that
// is missing its files needs building and serving, which no button does.
// (A page opened from a file, or without its page.js, is told so by
// index.html itself: page.js does not run there.)

const SERVE = 'build the page with web/build and serve its folder with web/serve';

function answer(status, statusText) {
  return status ? ` (the server answered ${status}${statusText ? ' ' + statusText : ''})` : '';
}

// The failure of `kind` with its details: { text, action } where action
// is null, 'restart' or 'reload'.
export function failure(kind, details = {}) {
  switch (kind) {
    case 'script':
      return { text: `The program's script qx415.js could not be loaded${answer(details.status, details.statusText)}: ` +
        `${SERVE}.`, action: null };
    case 'wasm':
      return { text: `The program qx415.wasm could not be loaded${answer(details.status, details.statusText)}: ` +
        `${SERVE}.`, action: null };
    case 'bad-wasm':
      return { text: `The program qx415.wasm is not one this browser can run (${details.message}): ` +
        'build the page again with web/build.', action: null };
    case 'no-wasm':
      return { text: 'This browser cannot run the program: it has no WebAssembly, or WebAssembly is turned off ' +
        'in its settings.', action: null };
    case 'memory':
      return { text: 'The program ran out of memory and stopped; starting it again gives it back what it held.',
        action: 'restart' };
    case 'memory-fatal':
      return { text: 'The program ran out of memory and cannot go on; reloading the page starts it afresh.',
        action: 'reload' };
    case 'exception':
      return { text: `The program stopped with an error: ${details.message}.`, action: 'restart' };
    default:  // a trap: the program's runtime cannot go on
      return { text: `The program stopped on an internal error (${details.message}); reloading the page ` +
        'starts it afresh.', action: 'reload' };
  }
}
