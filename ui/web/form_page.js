// The page's edits and change notifications, forwarded to the program
// (form_page.cpp), and the service worker that keeps the site for use
// offline. Runs in the module's scope after its own code (--post-js).

// A UTF-8 copy of `text` in the module's memory, from malloc.
function zarvelPageString(text) {
  const size = lengthBytesUTF8(text) + 1;
  const copy = _malloc(size);
  stringToUTF8(text, copy, size);
  return copy;
}

function zarvelWithStrings(texts, use) {
  const copies = texts.map(zarvelPageString);
  try {
    return use(...copies);
  } finally {
    copies.forEach((copy) => _free(copy));
  }
}

(function () {
  'use strict';

  // What the box takes of `data` in place of its selection, by the shared
  // rule: the part that goes in, null when refused, undefined when the box
  // has no such rule.
  function decide(box, data, paste) {
    return zarvelWithStrings([box.id], (id) => {
      if (paste) {
        const matters = _zarvel_paste_units_that_matter(id);
        if (matters > 0 && data.length > matters) {
          data = data.slice(0, matters);
        }
      }
      return zarvelWithStrings([data], (inserted) => {
        const size = lengthBytesUTF8(data);
        const taken = _zarvel_decide_edit(id, box.selectionStart, box.selectionEnd, inserted,
                                          size, paste ? 1 : 0);
        if (taken === -2) {
          return undefined;
        }
        return taken < 0 ? null : UTF8ToString(inserted, taken);
      });
    });
  }

  let inserting = false;

  function insertInstead(box, kept) {
    inserting = true;
    try {
      // Setting the selection ends a typing run the insertion would
      // otherwise join: a paste is an undo step of its own.
      box.setSelectionRange(box.selectionStart, box.selectionEnd, box.selectionDirection);
      if (kept !== '') {
        document.execCommand('insertText', false, kept);
      } else if (box.selectionStart !== box.selectionEnd) {
        document.execCommand('delete', false);
      }
    } finally {
      inserting = false;
    }
  }

  // Chromium ends a typing run's undo step whenever another box's value is
  // written, as the output box is after nearly every key. So the page keeps
  // the edits as the browser would group them without those writes, and
  // undo and redo take back a whole run of typing and deleting in a box in
  // one step, as the desktop windows do: by the browser's own steps, until
  // the box holds what it held before the run (or after it, for redo).
  const RUN_TYPES = new Set([
    'insertText', 'deleteContentBackward', 'deleteContentForward', 'deleteWordBackward',
    'deleteWordForward', 'deleteSoftLineBackward', 'deleteSoftLineForward',
    'deleteHardLineBackward', 'deleteHardLineForward',
  ]);
  const PASTE_TYPES = new Set(['insertFromPaste', 'insertFromPasteAsQuotation', 'insertFromYank']);
  const done = [];   // {box, before, after, caret, steps}, the latest last
  const undone = [];
  let openRun = null;
  let replaying = false;
  let pending = null;

  function continuesRun(box) {
    return openRun !== null && openRun.box === box && box.value === openRun.after &&
           box.selectionStart === openRun.caret && box.selectionEnd === openRun.caret;
  }

  function record(box, type) {
    if (pending === null || pending.box !== box) {
      openRun = null;
      return;
    }
    if (pending.continues) {
      openRun.after = box.value;
      openRun.caret = box.selectionEnd;
      openRun.steps += 1;
    } else {
      const edit = {box, before: pending.before, after: box.value, caret: box.selectionEnd, steps: 1};
      done.push(edit);
      openRun = RUN_TYPES.has(type) ? edit : null;
    }
    undone.length = 0;
    pending = null;
  }

  function replayHistory(event, undo) {
    openRun = null;
    const from = undo ? done : undone;
    const to = undo ? undone : done;
    const edit = from[from.length - 1];
    if (edit === undefined) {
      return;
    }
    if (edit.box.value !== (undo ? edit.after : edit.before)) {
      // Out of step with the browser's history: it goes its own way.
      done.length = 0;
      undone.length = 0;
      return;
    }
    to.push(from.pop());
    if (edit.steps === 1) {
      return;
    }
    event.preventDefault();
    const goal = undo ? edit.before : edit.after;
    replaying = true;
    try {
      for (let step = 0; step < edit.steps && edit.box.value !== goal; ++step) {
        if (!document.execCommand(undo ? 'undo' : 'redo')) {
          break;
        }
      }
    } finally {
      replaying = false;
    }
  }

  document.addEventListener('focusout', () => {
    openRun = null;
  });

  // Decided before the edit happens, so that a refused one leaves the box's
  // text, selection and undo history as they were.
  document.addEventListener('beforeinput', (event) => {
    const box = event.target;
    const type = event.inputType;
    if (inserting || replaying || !(box instanceof HTMLInputElement)) {
      return;
    }
    if (type === 'historyUndo' || type === 'historyRedo') {
      replayHistory(event, type === 'historyUndo');
      return;
    }
    pending = {box, before: box.value, continues: RUN_TYPES.has(type) && continuesRun(box)};
    if (!type.startsWith('insert') || type === 'insertCompositionText') {
      // Deleting is never limited; a composition cannot be refused, and the
      // behaviour cuts its result back.
      return;
    }
    let data = event.data;
    if (data === null && event.dataTransfer) {
      data = event.dataTransfer.getData('text/plain');
    }
    if (data === null) {
      return;
    }
    // A drop or a replacement goes to a place other than the selection, so
    // it is decided as typing is: whole or not at all.
    const paste = PASTE_TYPES.has(type);
    const kept = decide(box, data, paste);
    if (kept === undefined) {
      return;
    }
    if (kept === null) {
      event.preventDefault();
      pending = null;
      return;
    }
    if (kept === data) {
      return; // the browser's own edit
    }
    // What fits of a paste, as one undo step.
    event.preventDefault();
    insertInstead(box, kept);
  });

  document.addEventListener('input', (event) => {
    const box = event.target;
    if (!(box instanceof HTMLInputElement) || !box.id) {
      return;
    }
    zarvelWithStrings([box.id], (id) => _zarvel_control_changed(id));
    if (!replaying && !event.inputType.startsWith('history')) {
      record(box, inserting ? 'insertFromPaste' : event.inputType);
    }
  });

  if ('serviceWorker' in navigator) {
    window.addEventListener('load', () => {
      navigator.serviceWorker.register('service-worker.js').catch(() => {});
    });
  }
})();
