// What a person does in the page, as the tests do it: pick from a menu,
// click an item, select a row, answer a host dialog, and wait for the page
// to show what the host did.
'use strict';

const fs = require('node:fs');
const path = require('node:path');

const kWait = 20000;

class HostPage {
    constructor(page, artifacts, prefix) {
        this.page = page;
        this.artifacts = artifacts;
        this.prefix = prefix;
    }

    async open(address) {
        this.errors = [];
        this.page.on('pageerror', (e) => this.errors.push(e.message));
        await this.page.goto(address);
        await this.page.waitForSelector('#menubar .menu');
        await this.page.evaluate(() => document.fonts.ready);
    }

    window(resource) {
        return `.window[data-resource="${resource}"]`;
    }

    // The page shows the state the host is in: who may be acted on.
    async until(active) {
        await this.page.waitForFunction((a) => document.body.dataset.active === a, { timeout: kWait }, active);
    }

    async pick(menu, item) {
        await this.page.click(`[data-menu="${menu}"] .menu-title`);
        const found = await this.page.$(`[data-menu="${menu}"] .menu-item[data-item="${item}"]`);
        if (!found) throw new Error(`menu ${menu} shows no item ${item}: ${await this.page.$eval('#menubar', (e) => e.outerHTML)}`);
        await this.page.click(`[data-menu="${menu}"] .menu-item[data-item="${item}"]`);
    }

    async menuItem(menu, item) {
        await this.page.waitForSelector(`[data-menu="${menu}"]`, { timeout: kWait });
        return this.page.evaluate(
            (m, i) => {
                const head = document.querySelector(`[data-menu="${m}"] .menu-title`);
                head.click();
                const e = document.querySelector(`[data-menu="${m}"] .menu-item[data-item="${i}"]`);
                const seen = { text: e.querySelector('.label').textContent, checked: e.getAttribute('aria-checked') === 'true' };
                head.click();
                return seen;
            },
            menu,
            item,
        );
    }

    async waitWindow(resource, { modal = false } = {}) {
        await this.page.waitForSelector(this.window(resource), { timeout: kWait });
        if (modal)
            await this.page.waitForFunction(
                (r) => document.querySelector(`.window.active[data-resource="${r}"]`) !== null,
                { timeout: kWait },
                resource,
            );
    }

    async waitClosed(resource) {
        await this.page.waitForSelector(this.window(resource), { hidden: true, timeout: kWait });
    }

    async itemText(resource, item) {
        return this.page.$eval(`${this.window(resource)} [data-item="${item}"]`, (e) => e.textContent);
    }

    // Until the item's text is no longer before.
    async waitItemChange(resource, item, before) {
        await this.page.waitForFunction(
            (sel, was) => {
                const e = document.querySelector(sel);
                return e !== null && e.textContent !== was;
            },
            { timeout: kWait },
            `${this.window(resource)} [data-item="${item}"]`,
            before,
        );
    }

    // Until the menu item's text is no longer before.
    async waitMenuText(menu, item, before) {
        await this.page.waitForFunction(
            (m, i, b) => {
                const found = (window.orvaMenus || []).find((x) => String(x.number) === String(m));
                return found !== undefined && found.items[i - 1].text !== b;
            },
            { timeout: kWait },
            menu,
            item,
            before,
        );
    }

    async waitMenuChecked(menu, item, checked) {
        await this.page.waitForFunction(
            (m, i, c) => {
                const found = (window.orvaMenus || []).find((x) => String(x.number) === String(m));
                return found !== undefined && found.items[i - 1].checked === c;
            },
            { timeout: kWait },
            menu,
            item,
            checked,
        );
    }

    // An item of a window: its element, and its control (a field, a mark,
    // a pop-up's menu).
    item(resource, item) {
        return `${this.window(resource)} [data-item="${item}"]`;
    }

    control(resource, item) {
        const e = this.item(resource, item);
        return `${e}.field, ${e} input, ${e} select`;
    }

    // Types over a field's content, as a person who selected it all does.
    async typeInto(resource, item, text) {
        await this.page.focus(this.control(resource, item));
        await this.page.$eval(this.control(resource, item), (e) => e.select());
        await this.page.keyboard.type(text);
    }

    // What the page's control shows: a field's value, a mark, a pop-up's row.
    async controlState(resource, item) {
        return this.page.$eval(this.control(resource, item), (e) => ({
            value: e.tagName === 'SELECT' ? e.closest('.popup').querySelector('.popup-face').textContent : e.value,
            checked: e.checked,
            disabled: e.disabled,
            focused: document.activeElement === e,
        }));
    }

    // Until the control shows what is wanted of it (the fields given).
    async waitControl(resource, item, wanted) {
        await this.page.waitForFunction(
            (sel, want) => {
                const e = document.querySelector(sel);
                if (!e) return false;
                const seen = {
                    value: e.tagName === 'SELECT' ? e.closest('.popup').querySelector('.popup-face').textContent : e.value,
                    checked: e.checked,
                    disabled: e.disabled,
                    focused: document.activeElement === e,
                };
                return Object.entries(want).every(([k, v]) => seen[k] === v);
            },
            { timeout: kWait },
            this.control(resource, item),
            wanted,
        );
    }

    // Marks the control's element, to tell when the host's answer has drawn
    // it anew (a changed item gets a new element; the mark goes with the old).
    async markControl(resource, item) {
        await this.page.$eval(this.control(resource, item), (e) => {
            e.dataset.before = 'yes';
        });
    }

    async waitRedrawn(resource, item) {
        await this.page.waitForFunction(
            (sel) => {
                const e = document.querySelector(sel);
                return e !== null && e.dataset.before !== 'yes';
            },
            { timeout: kWait },
            this.control(resource, item),
        );
    }

    async focused() {
        return this.page.evaluate(() => {
            const e = document.activeElement;
            const item = e && e.closest('[data-item]');
            return item ? Number(item.dataset.item) : null;
        });
    }

    async click(resource, item) {
        await this.page.click(`${this.window(resource)} [data-item="${item}"]`);
    }

    async select(resource, item, row) {
        await this.page.click(`${this.window(resource)} [data-item="${item}"] [data-row="${row}"]`);
    }

    async closeBox(resource) {
        await this.page.click(`${this.window(resource)} .close-box`);
    }

    dialog(kind) {
        return `.host-dialog[data-kind="${kind}"]`;
    }

    async waitDialog(kind) {
        await this.page.waitForSelector(`${this.dialog(kind)}`, { timeout: kWait });
        await this.until('dialog');
    }

    async press(kind, button) {
        await this.page.click(`${this.dialog(kind)} [data-button="${button}"]`);
    }

    async typeName(text) {
        const field = `${this.dialog('save')} [data-role="name"]`;
        await this.page.click(field, { clickCount: 3 });
        await this.page.keyboard.type(text);
    }

    async key(name) {
        await this.page.keyboard.press(name);
    }

    // A picture of the element, kept as a file of the run.
    async shoot(selector, name) {
        const e = await this.page.$(selector);
        await this.page.evaluate(() => document.fonts.ready);
        await e.screenshot({ path: path.join(this.artifacts, `${this.prefix}-${name}.png`) });
    }

    // "Save as script" in the Session menu: the file the browser saved.
    async saveScript(folder) {
        const cdp = await this.page.createCDPSession();
        await cdp.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: folder });
        await this.pick('session', 1);
        const file = path.join(folder, 'session.script');
        const deadline = Date.now() + kWait;
        while (!fs.existsSync(file) && Date.now() < deadline) await new Promise((r) => setTimeout(r, 50));
        if (!fs.existsSync(file)) throw new Error('the page saved no script');
        return file;
    }

    async quit() {
        await this.pick('session', 2);
    }
}

module.exports = { HostPage };
