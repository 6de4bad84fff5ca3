// The page of orva-host --web: draws what the host tells it (the menus, the
// add-ons' windows, the host's own dialogs) and sends what the person does.
// The host lays every window out (the pictures' layout) and sends each text
// as lines with their places; the page only puts them there. Every text is
// set as text (textContent), never as markup.
'use strict';

(() => {
    const token = new URLSearchParams(location.search).get('token') || '';
    const desktop = document.getElementById('desktop');
    const menubar = document.getElementById('menubar');
    const shade = document.getElementById('shade');
    const status = document.getElementById('status');

    let texts = {};
    let socket = null;
    let over = false; // the host ended, or another page drives it
    const windows = new Map(); // id -> {state, element}
    const places = new Map(); // id -> {left, top}: where the person left a window
    let order = [];
    let asking = 0;
    let active = 'busy';
    let dialogs = []; // the host's own dialogs, innermost last
    const dialogElements = new Map(); // key -> element
    let menus = [];
    let openMenu = null; // the number of the menu whose items show

    // ---- Small helpers -------------------------------------------------

    function element(tag, className, text) {
        const e = document.createElement(tag);
        if (className) e.className = className;
        if (text !== undefined) e.textContent = text;
        return e;
    }

    function px(v) {
        return `${v}px`;
    }

    function place(e, x, y, w, h) {
        e.style.left = px(x);
        e.style.top = px(y);
        if (w !== undefined) e.style.width = px(w);
        if (h !== undefined) e.style.height = px(h);
    }

    // The lines of a text where the host's layout put them, relative to the
    // corner (ox, oy) of the element that holds them.
    function addLines(parent, lines, ox, oy) {
        for (const line of lines || []) {
            const span = element('span', line.s === 'plain' ? 'line' : `line ${line.s}`, line.t);
            place(span, line.x - ox, line.y - oy, undefined, line.h);
            span.style.lineHeight = px(line.h);
            span.dataset.width = line.w; // what the host measured, for the tests
            parent.appendChild(span);
        }
    }

    // The browser's glyphs advance a little differently from Pango's (which
    // rounds each to a whole pixel): each line is fitted to the width the
    // host measured, so that it ends where it ends in the picture and a
    // window cuts it where the picture does.
    function fitLines(root) {
        const spans = [...root.querySelectorAll('.line')];
        for (const span of spans) span.style.transform = '';
        const natural = spans.map((span) => span.getBoundingClientRect().width);
        spans.forEach((span, i) => {
            const wanted = Number(span.dataset.width);
            if (wanted > 0 && natural[i] > 0 && Math.abs(natural[i] - wanted) > 0.25)
                span.style.transform = `scaleX(${wanted / natural[i]})`;
        });
    }

    let largestMessage = Infinity; // what the host takes, told by its hello

    // A message larger than the host takes would end the connection: none is
    // sent, the person is told, and what the page showed ahead of the host
    // (a field's text) goes back to the host's.
    function send(message) {
        const text = JSON.stringify(message);
        // A UTF-16 unit is at most three bytes of UTF-8.
        if (text.length * 3 > largestMessage && new TextEncoder().encode(text).length > largestMessage) {
            say(texts.tooLarge || '');
            resync();
            return;
        }
        if (socket && socket.readyState === WebSocket.OPEN) socket.send(text);
    }

    function say(text, lasting) {
        status.textContent = text;
        status.classList.toggle('ended', !!lasting);
    }

    // ---- The item kinds: how each is drawn and what it sends ---------
    //
    // One entry per kind of dialog item. draw(item, window) returns the
    // element, placed by the caller at the item's rectangle; bordered items
    // hold their lines one pixel in, inside their border.

    const itemKinds = {
        button: {
            draw(item, win) {
                const b = element('button', 'item');
                b.type = 'button';
                b.disabled = !item.enabled;
                addLines(b, item.lines, item.x + 1, item.y + 1);
                b.addEventListener('click', () => send({ type: 'click', window: win.id, item: item.number }));
                return b;
            },
            focusable: true,
        },
        text: {
            draw(item) {
                const d = element('div', 'item text');
                addLines(d, item.lines, item.x, item.y);
                return d;
            },
        },
        list: {
            draw(item, win) {
                const list = element('div', 'item list');
                list.tabIndex = item.enabled ? 0 : -1;
                list.setAttribute('role', 'listbox');
                item.rows.forEach((row, index) => {
                    const r = element('div', 'row');
                    r.setAttribute('role', 'option');
                    r.dataset.row = index + 1;
                    if (item.selected === index + 1) {
                        r.classList.add('selected');
                        r.setAttribute('aria-selected', 'true');
                    }
                    place(r, 0, row.y - item.y - 1, undefined, row.h);
                    for (const cell of row.cells) {
                        if (cell.icon) {
                            const box = element('div', 'icon-box');
                            place(box, cell.icon.x - item.x - 1, cell.icon.y - row.y, cell.icon.w, cell.icon.h);
                            addPicture(box, cell.icon.address);
                            r.appendChild(box);
                        }
                        const c = element('div', 'cell');
                        place(c, cell.clip.x - item.x - 1, 0, cell.clip.w);
                        addLines(c, cell.lines, cell.clip.x, row.y);
                        r.appendChild(c);
                    }
                    r.addEventListener('click', () => {
                        if (item.enabled) send({ type: 'select', window: win.id, item: item.number, row: index + 1 });
                    });
                    list.appendChild(r);
                });
                list.addEventListener('keydown', (event) => {
                    const step = event.key === 'ArrowDown' ? 1 : event.key === 'ArrowUp' ? -1 : 0;
                    if (step === 0 || !item.enabled) return;
                    event.preventDefault();
                    const row = Math.min(item.rows.length, Math.max(1, (item.selected || 0) + step));
                    if (row !== item.selected) send({ type: 'select', window: win.id, item: item.number, row });
                });
                return list;
            },
            focusable: true,
        },
        icon: {
            draw(item) {
                const d = element('div', 'item icon');
                addPicture(d, item.picture);
                return d;
            },
        },
        separator: {
            draw(item) {
                return element('div', `item separator ${item.w >= item.h ? 'across' : 'down'}`);
            },
        },
        edit: { draw: drawField, focusable: true, carry: carryField, resync: resyncField },
        intedit: { draw: drawField, focusable: true, carry: carryField, resync: resyncField },
        realedit: { draw: drawField, focusable: true, carry: carryField, resync: resyncField },
        checkbox: {
            draw(item, win) {
                const { label, input } = markItem(item, 'checkbox');
                input.addEventListener('change', () =>
                    send({ type: 'check', window: win.id, item: item.number, checked: input.checked }),
                );
                return label;
            },
            focusable: true,
            resync(e, item) {
                e.querySelector('input').checked = item.checked;
            },
        },
        radio: {
            draw(item, win) {
                const { label, input } = markItem(item, 'radio');
                // One group per window and group number: the browser's arrow
                // keys move the choice within it, as a desktop's do.
                input.name = `window-${win.id}-group-${item.group}`;
                input.addEventListener('change', () => {
                    if (input.checked) send({ type: 'choose', window: win.id, item: item.number });
                });
                return label;
            },
            focusable: true,
            resync(e, item) {
                e.querySelector('input').checked = item.checked;
            },
        },
        popup: {
            draw(item, win) {
                const box = element('div', 'item popup');
                const select = element('select', 'popup-menu');
                item.rows.forEach((row, index) => {
                    const option = element('option', '', row);
                    option.value = String(index + 1);
                    select.appendChild(option);
                });
                select.selectedIndex = item.chosen - 1;
                select.disabled = !item.enabled;
                select.addEventListener('change', () =>
                    send({ type: 'select', window: win.id, item: item.number, row: select.selectedIndex + 1 }),
                );
                box.appendChild(select);
                // The chosen row where the picture puts it, over the menu's
                // own (transparent) text, and the picture's arrow.
                const face = element('div', 'popup-face');
                place(face, item.clip.x - item.x, 0, item.clip.w, item.h);
                addLines(face, item.lines, item.clip.x, item.y);
                box.appendChild(face);
                const arrow = element('div', 'popup-arrow');
                place(arrow, item.arrow.x - item.x, item.arrow.y - item.y, item.arrow.w, item.arrow.h);
                box.appendChild(arrow);
                return box;
            },
            focusable: true,
            resync(e, item) {
                e.querySelector('select').selectedIndex = item.chosen - 1;
            },
        },
        groupbox: {
            draw(item) {
                const box = element('div', 'item groupbox');
                box.setAttribute('role', 'group');
                box.setAttribute('aria-label', item.text);
                const frame = element('div', 'group-frame');
                place(frame, item.frame.x - item.x, item.frame.y - item.y, item.frame.w, item.frame.h);
                box.appendChild(frame);
                if (item.gap) {
                    const gap = element('div', 'group-gap');
                    place(gap, item.gap.x - item.x, item.gap.y - item.y, item.gap.w, item.gap.h);
                    box.appendChild(gap);
                    const caption = element('div', 'group-caption');
                    place(caption, item.clip.x - item.x, 0, item.clip.w, item.h);
                    addLines(caption, item.lines, item.clip.x, item.y);
                    box.appendChild(caption);
                }
                return box;
            },
        },
    };

    // A text or number field: what the host sent, and what the person typed
    // sent back as typed when the field is left (or Enter pressed in it), so
    // that the host's dialog manager judges it, and tells a refusal, as it
    // does for every user. committed is what the host has (or was sent).
    function drawField(item, win) {
        const multiline = item.limits.kind === 'text' && item.limits.multiline;
        const input = element(multiline ? 'textarea' : 'input', 'item field');
        if (!multiline) input.type = 'text';
        if (multiline) input.style.lineHeight = px(item.lineHeight);
        input.value = item.value;
        input.committed = item.value;
        input.disabled = !item.enabled;
        input.spellcheck = false;
        input.autocomplete = 'off';
        input.dataset.limits = item.limits.kind;
        input.commit = () => {
            if (input.value === input.committed) return;
            input.committed = input.value;
            send({ type: 'type', window: win.id, item: item.number, text: input.value });
        };
        input.addEventListener('change', input.commit);
        return input;
    }

    // A field drawn again (the add-on changed it, say enabled it) keeps what
    // the person is typing into it, unless the add-on set its value.
    function carryField(before, after, was, item) {
        if (before.value === before.committed || was.value !== item.value) return;
        after.value = before.value;
        if (document.activeElement === before) {
            after.focus();
            after.setSelectionRange(before.selectionStart, before.selectionEnd, before.selectionDirection);
        }
    }

    // The host's value again, unless the person is typing.
    function resyncField(e, item) {
        if (e.value === e.committed && e.value !== item.value) {
            e.value = item.value;
            e.committed = item.value;
        }
    }

    // A check box or a radio button: its mark where the picture draws it,
    // its text beside it; a click on the text ticks it, as on a desktop.
    function markItem(item, type) {
        const label = element('label', `item mark-item ${type}`);
        const input = element('input', 'mark');
        input.type = type;
        input.checked = item.checked;
        input.disabled = !item.enabled;
        place(input, item.mark.x - item.x, item.mark.y - item.y, item.mark.w, item.mark.h);
        label.appendChild(input);
        const tick = document.createElementNS('http://www.w3.org/2000/svg', 'svg');
        tick.setAttribute('class', 'tick');
        tick.setAttribute('viewBox', '0 0 13 13');
        tick.setAttribute('aria-hidden', 'true');
        // The picture's mark: a tick of two strokes, or a dot.
        const mark =
            type === 'checkbox'
                ? svgElement('polyline', { points: '3.14,6.74 5.66,9.38 10.1,3.74' })
                : svgElement('circle', { cx: '6.5', cy: '6.5', r: String(12 / 4.5) });
        tick.appendChild(mark);
        place(tick, item.mark.x - item.x, item.mark.y - item.y, item.mark.w, item.mark.h);
        label.appendChild(tick);
        addLines(label, item.lines, item.x, item.y);
        return { label, input };
    }

    function svgElement(tag, attributes) {
        const e = document.createElementNS('http://www.w3.org/2000/svg', tag);
        for (const [name, value] of Object.entries(attributes)) e.setAttribute(name, value);
        return e;
    }

    // What takes the focus for an item: the element itself, or its control.
    function focusable(e) {
        if (!e) return null;
        return e.matches('input, textarea, select, button, [tabindex]') ? e : e.querySelector('input, textarea, select');
    }

    function addPicture(box, address) {
        if (!address) {
            box.classList.add('missing-icon');
            return;
        }
        const img = element('img');
        img.alt = '';
        img.src = address;
        box.appendChild(img);
    }

    // ---- Windows -------------------------------------------------------

    function titleBar(state, closable) {
        const bar = element('div', 'title-bar');
        addLines(bar, state.titleLines, 0, 0);
        if (closable) {
            const close = element('button', 'close-box', '×');
            close.type = 'button';
            close.title = texts.closeBox || '';
            close.setAttribute('aria-label', texts.closeBox || '');
            close.addEventListener('click', () => send({ type: 'close', window: state.id }));
            bar.appendChild(close);
        }
        bar.addEventListener('pointerdown', (event) => startDrag(event, bar.parentElement, state.id));
        return bar;
    }

    function startDrag(event, win, id) {
        if (event.target.closest('button')) return;
        const startX = event.clientX;
        const startY = event.clientY;
        const left = win.offsetLeft;
        const top = win.offsetTop;
        const move = (e) => {
            const where = { left: Math.max(0, left + e.clientX - startX), top: Math.max(0, top + e.clientY - startY) };
            place(win, where.left, where.top);
            places.set(id, where);
        };
        const stop = () => {
            window.removeEventListener('pointermove', move);
            window.removeEventListener('pointerup', stop);
        };
        window.addEventListener('pointermove', move);
        window.addEventListener('pointerup', stop);
    }

    function frame(win, state) {
        win.style.width = px(state.width);
        win.style.height = px(style.titleBar + state.height);
        win.appendChild(element('div', 'frame'));
    }

    function firstPlace(id, width, modal) {
        if (places.has(id)) return places.get(id);
        const k = places.size;
        const where = modal
            ? { left: Math.max(8, Math.round((desktop.clientWidth - width) / 2)), top: 24 + 16 * (k % 8) }
            : { left: 24 + 30 * (k % 10), top: 24 + 30 * (k % 10) };
        places.set(id, where);
        return where;
    }

    // A window as the host sent it. Items the host sent unchanged keep their
    // elements (and so the focus, and what is being typed); the others are
    // drawn again in their place, the window's order being the Tab order.
    function drawWindow(state) {
        const known = windows.get(state.id);
        const win = known ? known.element : element('section', 'window');
        const focused = document.activeElement;
        const holder = focused && win.contains(focused) ? focused.closest('[data-item]') : null;
        const refocus = holder ? holder.dataset.item : null;
        const head = JSON.stringify([state.title, state.titleLines, state.width, state.height, state.modal, state.lang]);
        const client = known ? known.client : element('div', 'client');
        if (!known || known.head !== head) {
            // The frame and the title bar anew; the items stay where they are.
            for (const child of [...win.children]) if (child !== client) child.remove();
            win.tabIndex = -1;
            win.lang = state.lang;
            win.dataset.id = state.id;
            win.dataset.resource = state.resource;
            win.setAttribute('role', 'dialog');
            win.setAttribute('aria-label', state.title);
            const bar = titleBar(state, !state.modal);
            win.prepend(bar);
            frame(win, state);
            place(client, 0, 0, state.width, state.height);
            client.style.position = 'relative';
            if (client.parentElement !== win) win.appendChild(client);
            fitLines(bar);
        }
        const before = known ? known.items : new Map();
        const items = new Map();
        const wanted = [];
        const drawn = [];
        for (const item of state.items) {
            const kind = itemKinds[item.kind];
            if (!kind || !item.shown) continue;
            const key = JSON.stringify(item);
            const was = before.get(item.number);
            let e = was && was.key === key ? was.element : null;
            if (!e) {
                e = kind.draw(item, state);
                e.dataset.item = item.number;
                if (!item.enabled) e.classList.add('disabled');
                if (item.kind === 'button' && item.number === 1) e.classList.add('default');
                place(e, item.x, item.y, item.w, item.h);
                if (was && kind.carry && was.item.kind === item.kind) kind.carry(was.element, e, was.item, item);
                drawn.push(e);
            }
            items.set(item.number, { key, element: e, item });
            wanted.push(e);
        }
        // Into the window's order, moving only what is out of place.
        let cursor = client.firstChild;
        for (const e of wanted) {
            if (e === cursor) cursor = cursor.nextSibling;
            else client.insertBefore(e, cursor);
        }
        while (cursor) {
            const next = cursor.nextSibling;
            cursor.remove();
            cursor = next;
        }
        if (!known) {
            const where = firstPlace(state.id, state.width, state.modal);
            place(win, where.left, where.top);
            desktop.appendChild(win);
        }
        windows.set(state.id, { state, element: win, client, head, items });
        for (const e of drawn) fitLines(e);
        if (refocus && !win.contains(document.activeElement)) {
            const again = focusable(win.querySelector(`[data-item="${refocus}"]`));
            if (again) again.focus();
        }
    }

    // The controls as the host has them, where the page changed them ahead
    // of its answer (a box ticked, a row chosen) and the host kept its own:
    // a refusal, or nothing that changed.
    function resync() {
        for (const [, known] of windows)
            for (const [, { element: e, item }] of known.items) {
                const kind = itemKinds[item.kind];
                if (kind.resync) kind.resync(e, item);
            }
    }

    function closeWindow(id) {
        const known = windows.get(id);
        if (known) known.element.remove();
        windows.delete(id);
        places.delete(id);
    }

    // The shown item the window's Enter (item 1) or Escape (item 2) presses:
    // OK and Cancel, as every dialog of the suite numbers them.
    function windowButton(state, number) {
        const item = state.items.find((i) => i.number === number);
        return item && item.kind === 'button' && item.shown && item.enabled ? item : null;
    }

    // ---- The host's own dialogs ----------------------------------------

    function drawDialog(view) {
        const win = element('section', 'window host-dialog');
        win.tabIndex = -1;
        win.lang = view.lang;
        win.dataset.kind = view.kind;
        win.dataset.key = view.key;
        win.setAttribute('role', view.kind === 'alert' || view.kind === 'replace' ? 'alertdialog' : 'dialog');
        win.setAttribute('aria-label', view.title);
        frame(win, view);
        win.appendChild(titleBar({ ...view, id: 0 }, false));
        const client = element('div', 'client');
        place(client, 0, 0, view.width, view.height);
        client.style.position = 'relative';
        const text = element('div', 'item text');
        place(text, 0, 0, view.width, view.height);
        addLines(text, view.texts, 0, 0);
        client.appendChild(text);
        const inputs = {};
        for (const field of view.fields) {
            addLines(client, field.label, 0, 0);
            let input;
            if (field.role === 'type') {
                input = element('select', 'field');
                field.options.forEach((option) => input.appendChild(element('option', '', option)));
            } else {
                input = element('input', 'field');
                input.type = 'text';
                input.value = field.value;
                input.spellcheck = false;
                input.readOnly = field.role === 'folder';
            }
            input.dataset.role = field.role;
            place(input, field.x, field.y, field.w, field.h);
            client.appendChild(input);
            inputs[field.role] = input;
        }
        for (const button of view.buttons) {
            const b = element('button', 'item');
            b.type = 'button';
            b.dataset.button = button.number;
            addLines(b, button.lines, button.x + 1, button.y + 1);
            place(b, button.x, button.y, button.w, button.h);
            if (button.number === dialogDefault(view)) b.classList.add('default');
            b.addEventListener('click', () => answerDialog(view, inputs, button.number));
            client.appendChild(b);
        }
        win.appendChild(client);
        win.addEventListener('keydown', (event) => {
            if (event.key === 'Enter') {
                event.preventDefault();
                answerDialog(view, inputs, dialogDefault(view));
            } else if (event.key === 'Escape') {
                event.preventDefault();
                const cancel = dialogCancel(view);
                if (cancel) answerDialog(view, inputs, cancel);
            }
        });
        win.inputs = inputs;
        return win;
    }

    // Enter: an alert's first button; the replace question's Cancel, so that
    // nothing is overwritten by a key pressed in passing; save and choose.
    function dialogDefault(view) {
        return view.kind === 'replace' ? 2 : 1;
    }

    // Escape: Cancel; an alert's only button when it has one.
    function dialogCancel(view) {
        if (view.kind === 'alert') return view.buttons.length === 1 ? view.buttons[0].number : 0;
        return 2;
    }

    function answerDialog(view, inputs, number) {
        if (view.kind === 'alert' || view.kind === 'replace') {
            send({ type: 'press', button: number });
        } else if (number === 2) {
            send({ type: 'cancel' });
        } else if (view.kind === 'save') {
            const message = { type: 'choose', path: inputs.name.value };
            if (inputs.type) message.filter = inputs.type.selectedIndex + 1;
            send(message);
        } else {
            send({ type: 'choose', path: inputs.path.value });
        }
    }

    function drawDialogs() {
        const keys = new Set(dialogs.map((d) => String(d.key)));
        for (const [key, e] of dialogElements)
            if (!keys.has(key)) {
                e.remove();
                dialogElements.delete(key);
            }
        dialogs.forEach((view, index) => {
            const key = String(view.key);
            if (dialogElements.has(key)) return;
            const e = drawDialog(view);
            place(e, Math.max(8, Math.round((desktop.clientWidth - view.width) / 2)), 60 + 20 * index);
            desktop.appendChild(e);
            fitLines(e);
            dialogElements.set(key, e);
            const first = e.querySelector('input:not([readonly]), select');
            (first || e.querySelector(`[data-button="${dialogDefault(view)}"]`) || e).focus();
            if (first && first.select) first.select();
        });
    }

    // ---- Who may be acted on -----------------------------------------

    // The front element: the dialog on top, the modal window that asks, or
    // nothing (the host waits for a command: every window takes clicks).
    function frontElement() {
        if (active === 'dialog' && dialogs.length > 0)
            return dialogElements.get(String(dialogs[dialogs.length - 1].key)) || null;
        // While the host is busy with a click the modal window stays in front:
        // the page does not flicker, and keys pressed meanwhile are its own.
        if (active !== 'host' && windows.has(asking)) return windows.get(asking).element;
        return null;
    }

    // The windows stacked in their order; while a front element asks, it is
    // the only one that is not inert, and a shade covers the rest.
    function arrange() {
        let z = 10;
        for (let i = order.length - 1; i >= 0; --i) {
            const known = windows.get(order[i]);
            if (known) known.element.style.zIndex = z++;
        }
        for (const view of dialogs) {
            const e = dialogElements.get(String(view.key));
            if (e) e.style.zIndex = z++;
        }
        const front = over ? null : frontElement();
        const blocking = over || front !== null;
        shade.hidden = !blocking;
        if (front) {
            shade.style.zIndex = z++;
            front.style.zIndex = z++;
        } else {
            shade.style.zIndex = z++;
        }
        menubar.inert = blocking;
        for (const [, known] of windows) {
            known.element.inert = blocking && known.element !== front;
            known.element.classList.toggle('active', known.element === front);
        }
        for (const [, e] of dialogElements) e.inert = blocking && e !== front;
        document.body.dataset.active = over ? 'over' : active;
        if (front && !front.contains(document.activeElement)) {
            const focus = front === frontWindowElement() ? focusTarget(windows.get(asking).state, front) : null;
            (focus || front).focus();
            // A field given the focus is ready to be typed over.
            if (focus && focus.select && focus.classList.contains('field')) focus.select();
        }
    }

    function frontWindowElement() {
        return active !== 'host' && active !== 'dialog' && windows.has(asking) ? windows.get(asking).element : null;
    }

    // The item the add-on gave the focus, when it can take it.
    function focusTarget(state, win) {
        if (state.focus <= 0) return null;
        const item = state.items.find((i) => i.number === state.focus);
        if (!item || !itemKinds[item.kind] || !itemKinds[item.kind].focusable) return null;
        return focusable(win.querySelector(`[data-item="${state.focus}"]`));
    }

    // ---- Menus ---------------------------------------------------------

    function drawMenus() {
        menubar.replaceChildren();
        for (const menu of menus) {
            menubar.appendChild(
                menuElement(menu.number, menu.title, menu.items, (index) => {
                    send({ type: 'pick', menu: menu.number, item: index + 1 });
                }),
            );
        }
        const session = [
            { text: texts.saveAsScript || '', enabled: true, checked: false, link: `script?token=${encodeURIComponent(token)}` },
            { text: texts.quit || '', enabled: true, checked: false },
        ];
        menubar.appendChild(
            menuElement('session', texts.sessionMenu || '', session, (index) => {
                if (index === 1) send({ type: 'quit' });
            }),
        );
    }

    function menuElement(number, title, items, pick) {
        const menu = element('div', 'menu');
        menu.dataset.menu = number;
        const head = element('button', 'menu-title', title);
        head.type = 'button';
        head.setAttribute('aria-haspopup', 'true');
        const open = String(openMenu) === String(number);
        head.setAttribute('aria-expanded', open ? 'true' : 'false');
        head.addEventListener('click', () => {
            openMenu = String(openMenu) === String(number) ? null : number;
            drawMenus();
            if (openMenu !== null) {
                const first = menubar.querySelector(`[data-menu="${number}"] .menu-item:not(:disabled)`);
                if (first) first.focus();
            }
        });
        menu.appendChild(head);
        if (open) {
            const list = element('ul', 'menu-items');
            list.setAttribute('role', 'menu');
            items.forEach((item, index) => {
                const li = element('li');
                const e = element(item.link ? 'a' : 'button', 'menu-item');
                if (item.link) {
                    e.href = item.link;
                    e.download = 'session.script';
                } else {
                    e.type = 'button';
                    e.disabled = !item.enabled;
                }
                e.setAttribute('role', item.checked ? 'menuitemcheckbox' : 'menuitem');
                if (item.checked) e.setAttribute('aria-checked', 'true');
                e.dataset.item = index + 1;
                e.appendChild(element('span', 'check', item.checked ? '✓' : ''));
                e.appendChild(element('span', 'label', item.text));
                e.addEventListener('click', () => {
                    openMenu = null;
                    drawMenus();
                    if (!item.link) pick(index);
                });
                li.appendChild(e);
                list.appendChild(li);
            });
            menu.appendChild(list);
        }
        return menu;
    }

    document.addEventListener('click', (event) => {
        if (openMenu !== null && !event.target.closest('.menu')) {
            openMenu = null;
            drawMenus();
        }
    });

    // ---- The keyboard --------------------------------------------------

    document.addEventListener('keydown', (event) => {
        if (event.key === 'Escape' && openMenu !== null) {
            event.preventDefault();
            openMenu = null;
            drawMenus();
            return;
        }
        if (event.key === 'Tab') {
            keepTabInFront(event);
            return;
        }
        if (event.key !== 'Enter' && event.key !== 'Escape') return;
        // A field of several lines takes Enter as a line break.
        if (event.key === 'Enter' && event.target.tagName === 'TEXTAREA') return;
        // The window the key is for: the modal one that asks, else the one
        // holding the focus. A host dialog handles its keys itself.
        let state = null;
        if (active !== 'host' && active !== 'dialog' && windows.has(asking)) state = windows.get(asking).state;
        else if (active === 'host')
            for (const [, known] of windows)
                if (known.element.contains(document.activeElement)) state = known.state;
        if (!state || event.target.closest('#menubar')) return;
        // Enter leaves the field with what was typed, which the host judges
        // before the default button's click; Escape drops it, as Cancel does.
        const field = event.target.closest('.field');
        if (field && field.commit) {
            if (event.key === 'Enter') field.commit();
            else field.value = field.committed;
        }
        // Enter is the default button's wherever the focus is, as in a
        // desktop dialog; Space presses the button that has the focus.
        const button = windowButton(state, event.key === 'Enter' ? 1 : 2);
        if (!button) return;
        event.preventDefault();
        send({ type: 'click', window: state.id, item: button.number });
    });

    // Tab and Shift-Tab go round the front window's controls, as in a
    // desktop dialog, and never behind it.
    function keepTabInFront(event) {
        const front = over ? null : frontElement();
        if (!front) return;
        const stops = tabStops(front);
        if (stops.length === 0) {
            event.preventDefault();
            return;
        }
        const at = stops.indexOf(document.activeElement);
        const next = event.shiftKey ? (at <= 0 ? stops.length - 1 : -1) : at === -1 || at === stops.length - 1 ? 0 : -1;
        if (next < 0) return;
        event.preventDefault();
        stops[next].focus();
        if (stops[next].select && stops[next].classList.contains('field')) stops[next].select();
    }

    // What Tab stops at, in order: one radio button of each group (the one
    // with the focus, else the chosen one, else the first), as browsers do.
    function tabStops(root) {
        const all = [...root.querySelectorAll('button, input, select, textarea, [tabindex="0"]')].filter(
            (e) => !e.disabled && e.tabIndex >= 0 && e.getClientRects().length > 0,
        );
        const groups = new Map();
        for (const e of all)
            if (e.type === 'radio') {
                const group = groups.get(e.name) || [];
                group.push(e);
                groups.set(e.name, group);
            }
        return all.filter((e) => {
            if (e.type !== 'radio') return true;
            const group = groups.get(e.name);
            const stop = group.find((r) => r === document.activeElement) || group.find((r) => r.checked) || group[0];
            return e === stop;
        });
    }

    // ---- What the host says --------------------------------------------

    let style = { titleBar: 28 };

    function applyStyle(s) {
        style = s;
        const root = document.documentElement.style;
        const names = {
            window: '--window',
            titleBar: '--title-bar',
            frame: '--frame',
            text: '--text',
            disabledText: '--disabled-text',
            button: '--button',
            disabledButton: '--disabled-button',
            buttonBorder: '--button-border',
            field: '--field',
            selection: '--selection',
            selectedText: '--selected-text',
            separator: '--separator',
            fieldBorder: '--field-border',
            mark: '--mark',
            missingIcon: '--missing-icon',
        };
        for (const [key, property] of Object.entries(names)) if (s.colours[key]) root.setProperty(property, s.colours[key]);
        root.setProperty('--title-bar-height', px(s.titleBar));
        root.setProperty('--text-size', px(s.textSize));
        root.setProperty('--small-text-size', px(s.smallTextSize));
        root.setProperty('--button-radius', px(s.buttonRadius));
        root.setProperty('--field-inset', px(s.fieldPadding - 1)); // inside the field's frame
        root.setProperty('--check-box-radius', px(s.checkBoxRadius));
        root.setProperty('--group-box-radius', px(s.groupBoxRadius));
        for (const face of s.fonts) {
            const font = new FontFace(`Orva ${face.family}`, `url(${face.address})`, {
                weight: face.bold ? '700' : '400',
            });
            font.load().then(
                (loaded) => {
                    document.fonts.add(loaded);
                    fitLines(desktop);
                },
                () => {},
            );
        }
    }

    const handlers = {
        hello(m) {
            texts = m.texts;
            largestMessage = m.largestMessage;
            document.documentElement.lang = m.lang;
            applyStyle(m.style);
            // A page that reconnects is told everything again.
            for (const id of [...windows.keys()]) closeWindow(id);
            say('');
            drawMenus();
        },
        menus(m) {
            menus = m.menus;
            window.orvaMenus = menus; // what the page was told, for the tests
            drawMenus();
        },
        window(m) {
            drawWindow(m.window);
            arrange();
        },
        closed(m) {
            closeWindow(m.id);
            arrange();
        },
        state(m) {
            order = m.order;
            asking = m.asking;
            active = m.active;
            dialogs = m.dialogs;
            drawDialogs();
            arrange();
            // Busy, the host may not have shown yet what it did.
            if (active !== 'busy') resync();
        },
        refused(m) {
            say(m.reason);
            resync();
        },
        notice(m) {
            say(m.text);
        },
        busy(m) {
            over = true;
            say(m.text, true);
            arrange();
        },
        ended() {
            over = true;
            say(texts.ended || '', true);
            arrange();
        },
    };

    let received = 0;

    function connect() {
        socket = new WebSocket(`ws://${location.host}/ws?token=${encodeURIComponent(token)}`);
        socket.addEventListener('message', (event) => {
            let message;
            try {
                message = JSON.parse(event.data);
            } catch {
                return;
            }
            const handler = handlers[message.type];
            if (handler) handler(message);
            document.body.dataset.received = String(++received);
        });
        socket.addEventListener('close', () => {
            if (!over) {
                over = true;
                say(texts.disconnected || '', true);
                arrange();
            }
        });
    }

    connect();
})();
