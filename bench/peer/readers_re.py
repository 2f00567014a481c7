#!/usr/bin/env python3
"""The page readers' own patterns run by Python's re, next to the C++ readers, in one run.

    python3 bench/peer/readers_re.py build/bench/BenchPageReaders

writes the generated pages with the benchmark program, reads each with the same regular
expressions, entity table and steps as the C++ readers (standard library only), checks that it
finds as many records as the page holds, runs the C++ readers over the same pages, and prints
ms per MB of both and how many times faster the C++ reader is. Best of several runs each.
"""
import datetime
import json
import os
import re
import subprocess
import sys
import tempfile
import time
import zoneinfo

F = re.I | re.S
MOSCOW = zoneinfo.ZoneInfo("Europe/Moscow")
NOW = datetime.datetime.now(datetime.timezone.utc)

ENTITIES = [("&quot;", '"'), ("&#34;", '"'), ("&#39;", "'"), ("&apos;", "'"), ("&lt;", "<"), ("&gt;", ">"),
            ("&nbsp;", " "), ("&laquo;", "«"), ("&raquo;", "»"), ("&mdash;", "\u2014"), ("&ndash;", "\u2013"),
            ("&#8377;", "\u20b9"), ("&#8381;", "\u20bd"), ("&amp;", "&")]
BR = re.compile(r"<br\s*/?>", F)
IMG = re.compile(r"<img[^>]*>", F)
BLOCK_END = re.compile(r"</(p|div)>", F)
TAG = re.compile(r"<[^>]+>", F)
SPACES = re.compile(r"\s+", F)
DECIMAL = re.compile(r"[+-]?(?:[0-9]+\.?[0-9]*|\.[0-9]+)(?:[eE][+-]?[0-9]+)?")
ATTRS = {}


def decode(text):
    if "&" not in text:
        return text
    for entity, replacement in ENTITIES:
        text = text.replace(entity, replacement)
    return text


def strip_tags(text):
    text = BR.sub("\n", text)
    text = IMG.sub(" \U0001F5BC ", text)
    text = BLOCK_END.sub("\n", text)
    text = TAG.sub("", text)
    return decode(text).strip()


def clean(text):
    return SPACES.sub(" ", decode(strip_tags(text))).strip()


def number(text):
    text = text.replace(" ", "").replace("\u00a0", "").replace(",", ".").replace("\u20bd", "").replace("$", "").strip()
    return float(text) if DECIMAL.fullmatch(text) else None


def attr(text, name):
    pattern = ATTRS.get(name)
    if pattern is None:
        pattern = ATTRS[name] = re.compile(r"\b" + re.escape(name) + r'\s*=\s*"([^"]*)"', F)
    m = pattern.search(text)
    return m.group(1) if m else None


def first(pattern, text):
    m = pattern.search(text)
    return m.group(1) if m else None


CLOCK = re.compile(r"(\d{1,2}):(\d{2})(?::(\d{2}))?", F)
WORD_MONTH = re.compile(r"(\d{1,2})\s+([а-яa-z]+)[,\s]+(\d{4})?", F)
NUMERIC = re.compile(r"(\d{1,2})\.(\d{2})\.(\d{2,4})", F)
MONTHS = {"янв": 1, "jan": 1, "фев": 2, "feb": 2, "мар": 3, "mar": 3, "апр": 4, "apr": 4, "май": 5, "мая": 5,
          "may": 5, "июн": 6, "jun": 6, "июл": 7, "jul": 7, "авг": 8, "aug": 8, "сен": 9, "sep": 9, "окт": 10,
          "oct": 10, "ноя": 11, "nov": 11, "дек": 12, "dec": 12}


def make(y, mo, d, h, mi, s):
    try:
        return datetime.datetime(y, mo, d, h, mi, s, tzinfo=MOSCOW)
    except ValueError:
        return None


def moscow_parse(text, now):
    t = text.strip().lower()
    if not t:
        return None
    today = now.astimezone(MOSCOW).date()
    m = CLOCK.search(t)
    clock = (int(m.group(1)), int(m.group(2)), int(m.group(3) or 0)) if m else None
    if ("сегодня" in t or "today" in t) and clock:
        return make(today.year, today.month, today.day, *clock)
    if ("вчера" in t or "yesterday" in t) and clock:
        at = make(today.year, today.month, today.day, *clock)
        return at - datetime.timedelta(days=1) if at else None
    m = WORD_MONTH.search(t)
    if m and m.group(2)[:3] in MONTHS:
        year = int(m.group(3)) if m.group(3) and int(m.group(3)) > 2000 else today.year
        at = make(year, MONTHS[m.group(2)[:3]], int(m.group(1)), *(clock or (0, 0, 0)))
        if at is None or m.group(3):
            return at
        if (at - now).total_seconds() > 172800:
            return make(at.year - 1, at.month, at.day, at.hour, at.minute, at.second)
        return at
    m = NUMERIC.search(t)
    if m:
        y = int(m.group(3))
        return make(y if y >= 100 else y + 2000, int(m.group(2)), int(m.group(1)), *(clock or (0, 0, 0)))
    if clock:
        return make(today.year, today.month, today.day, *clock)
    return None


def iso(at):
    return at.astimezone(datetime.timezone.utc).strftime("%Y-%m-%dT%H:%M:%SZ")


def content(needle, close):
    return re.compile(r'class="[^"]*' + needle + r'[^"]*"[^>]*>([\s\S]*?)' + close, F)


CONTACT = re.compile(r'<a\b[^>]*class="[^"]*contact-item[^"]*"[^>]*>[\s\S]*?</a>', F)
INTEGER = re.compile(r"[+-]?[0-9]+")
USER_NAME = content("media-user-name", "</")
LAST_MESSAGE = content("contact-item-message", "</")
TIME = content("contact-item-time", "</")


def int_attr(item, name):
    text = attr(item, name) or ""
    return int(text) if INTEGER.fullmatch(text) else 0


def parse_chats(page):
    chats = []
    for m in CONTACT.finditer(page):
        item = m.group(0)
        node = attr(item, "data-id")
        if not node:
            continue
        node_msg, user_msg = int_attr(item, "data-node-msg"), int_attr(item, "data-user-msg")
        name = clean(first(USER_NAME, item) or node) or node
        last = clean(first(LAST_MESSAGE, item) or "") or "Нет сообщений"
        at = iso(moscow_parse(clean(first(TIME, item) or ""), NOW) or NOW)
        unread = "unread" in item.lower()
        count = (max(node_msg - user_msg, 1) if user_msg < node_msg or unread else 0)
        chats.append((node, name, last, at, count))
    chats.sort(key=lambda c: c[3], reverse=True)
    return chats


MSG_TEXT = content("chat-msg-text", "</div>")
MSG_AUTHOR = content("chat-msg-author-link", "</a>")
MSG_DATE = re.compile(r'<div[^>]*class="[^"]*chat-msg-date[^"]*"[^>]*>', F)
ORDER_NUMBER = re.compile(r"#([A-Z0-9]{8})")


def int_value(value):
    if isinstance(value, bool):
        return int(value)
    if isinstance(value, (int, float)):
        return int(value)
    if isinstance(value, str) and INTEGER.fullmatch(value):
        return int(value)
    return None


def parse_history(page):
    messages = []
    for obj in json.loads(page)["chat"]["messages"]:
        mid = int_value(obj.get("id"))
        if mid is None:
            continue
        author = int_value(obj.get("author")) or 0
        html = obj.get("html") if isinstance(obj.get("html"), str) else ""
        text = clean(first(MSG_TEXT, html) or "")
        name = clean(first(MSG_AUTHOR, html) or ("Покупатель" if author else "FunPay"))
        tag = MSG_DATE.search(html)
        at = iso(moscow_parse(attr(tag.group(0), "title") or "" if tag else "", NOW) or NOW)
        kind = "text" if author else "order" if ORDER_NUMBER.search(text) else "system"
        messages.append((mid, author, name, text, at, kind, author == 7401337))
    return messages


SECTION = re.compile(r'<div\b[^>]*class="[^"]*offer-list-title-container[^"]*"[^>]*>[\s\S]*?<h3[^>]*>[\s\S]*?'
                     r'<a\b[^>]*href="[^"]*/(?:lots|chips)/(\d+)/"[^>]*>([\s\S]*?)</a>', F)
LOT = re.compile(r'<a\b[^>]*class="[^"]*tc-item[^"]*"[^>]*>[\s\S]*?</a>', F)
OFFER_ID = re.compile(r"(?:offer=|id=)([0-9A-Za-z-]+)", F)
DESC = content("tc-desc-text", "</")
PRICE = content("tc-price", "</")
PRICE_ATTR = re.compile(r'class="[^"]*tc-price[^"]*"[^>]*data-s="([0-9.]+)"', F)
AMOUNT = content("tc-amount", "</")
DIGITS = re.compile(r"(\d+)", F)


def parse_lots(page):
    sections = [(m.start(), clean(m.group(2)), attr(m.group(0), "data-game-id") or "", m.group(1))
                for m in SECTION.finditer(page)]
    groups = {}
    for _, game, game_id, node in sections:
        if game not in groups:
            groups[game] = (game_id, [node]) if game_id else None
        elif groups[game] and node not in groups[game][1]:
            groups[game][1].append(node)
    starts = [s[0] for s in sections]
    lots = []
    import bisect
    for m in LOT.finditer(page):
        item = m.group(0)
        offer = first(OFFER_ID, item)
        if offer is None:
            continue
        k = bisect.bisect_left(starts, m.start())
        section = sections[k - 1] if k else None
        title = clean(first(DESC, item) or "") or "Лот"
        p = clean(first(PRICE, item) or "")
        if number(p) is None:
            p = first(PRICE_ATTR, item) or "0"
        amount = first(DIGITS, first(AMOUNT, item) or "0")
        lower = item.lower()
        lots.append((offer, section[3] if section else "", section[1] if section else "Прочее", title,
                     number(p) or 0, int(amount) if amount else 0, "warning" not in lower,
                     "auto-dlv" in lower or "auto_delivery" in lower or "auto-delivery" in lower))
    return lots


HEADING = re.compile(r'<div\b[^>]*class="[^"]*game-title[^"]*"[^>]*data-id="(\d+)"', F)
LOT_LINK = re.compile(r"/lots/(\d+)/", F)


def parse_home_games(page):
    headings = sorted((m.start(), m.group(1)) for m in HEADING.finditer(page))
    games = {}
    for k, (start, game) in enumerate(headings):
        end = headings[k + 1][0] if k + 1 < len(headings) else len(page)
        for m in LOT_LINK.finditer(page, start, end):
            games[m.group(1)] = game
    return games


FORM = re.compile(r"<form\b[^>]*form-offer-editor[\s\S]*?</form>", F)
NODE_FORM = re.compile(r'<form\b[\s\S]*?name="node_id"[\s\S]*?</form>', F)
INPUT = re.compile(r"<input\b[^>]*>", F)
TEXTAREA = re.compile(r'<textarea\b[^>]*name="([^"]+)"[^>]*>([\s\S]*?)</textarea>', F)
SELECT = re.compile(r'<select\b[^>]*name="([^"]+)"[^>]*>([\s\S]*?)</select>', F)
OPTION = re.compile(r'<option\b[^>]*value="([^"]*)"[^>]*>([\s\S]*?)</option>', F)
SELECTED = re.compile(r'<option\b[^>]*selected[^>]*value="([^"]*)"', F)


def parse_form(page):
    m = FORM.search(page) or NODE_FORM.search(page)
    if not m:
        return None
    form = m.group(0)
    fields = []
    for tag in INPUT.findall(form):
        name = decode(attr(tag, "name") or "")
        if not name:
            continue
        kind = (attr(tag, "type") or "text").lower()
        if kind in ("submit", "button", "file", "image", "reset"):
            continue
        value = decode(attr(tag, "value") or "")
        checked = "checked" in tag.lower()
        if kind in ("checkbox", "radio"):
            fields.append((name, (value or "on") if checked else "", "checkbox"))
        else:
            fields.append((name, value, "hidden" if kind == "hidden" else "input"))
    for name, value in TEXTAREA.findall(form):
        fields.append((decode(name), decode(value), "textarea"))
    for name, inner in SELECT.findall(form):
        options = [(decode(v), clean(label)) for v, label in OPTION.findall(inner)]
        chosen = first(SELECTED, inner)
        fields.append((decode(name), decode(chosen) if chosen is not None else options[0][0] if options else "",
                       "select", options))
    return fields


ORDER = re.compile(r"<a\b[^>]*tc-item[^>]*>[\s\S]*?</a>", F)
CODE = re.compile(r"/orders/([A-Z0-9]+)/", F)
LINK = re.compile(r'href="(/orders/[A-Z0-9]+/)"', F)
ORDER_DESC = re.compile(r'class="[^"]*order-desc[^"]*"[^>]*>[\s\S]*?<div[^>]*>([\s\S]*?)</div>', F)
BUYER = content("media-user-name", "</")
DATE_TIME = content("tc-date-time", "</")
STATUS = content("tc-status", "</")


def parse_orders(page):
    orders = []
    for m in ORDER.finditer(page):
        item = m.group(0)
        code = first(CODE, item)
        if code is None:
            continue
        title = clean(first(ORDER_DESC, item) or "Заказ")
        p = clean(first(PRICE, item) or "")
        if number(p) is None:
            p = first(PRICE_ATTR, item) or "0"
        price = number(p) or 0
        buyer = clean(first(BUYER, item) or "")
        at = iso(moscow_parse(clean(first(DATE_TIME, item) or ""), NOW) or NOW)
        status_text = clean(first(STATUS, item) or "")
        lower = item.lower()
        status = ("paid" if "Оплачен" in status_text else "delivered" if "Выдан" in status_text
                  else "completed" if "Заверш" in status_text else "refunded" if "Возврат" in status_text
                  else "refunded" if "warning" in lower else "paid" if "tc-item info" in lower else "completed")
        orders.append((code, first(LINK, item) or "", title, price, round(price * 0.1), buyer, at, status))
    return orders


READERS = [("dialogs", parse_chats), ("history", parse_history), ("profile", parse_lots),
           ("front", parse_home_games), ("offer_form", parse_form), ("trade", parse_orders)]
RUNS = 5


def python_figures(folder):
    figures = {}
    records = {}
    for name, read in READERS:
        for mb in (1, 4):
            base = os.path.join(folder, f"{name}-{mb}")
            with open(base + ".html", "rb") as f:
                raw = f.read()
            with open(base + ".count") as f:
                expected = int(f.read())
            page = raw.decode("utf-8")
            best = None
            for _ in range(RUNS if mb == 1 else max(2, RUNS // 2)):
                start = time.thread_time()
                result = read(page)
                elapsed = (time.thread_time() - start) * 1000
                best = elapsed if best is None else min(best, elapsed)
            found = len(result) if result is not None else 0
            if found != expected:
                sys.exit(f"{name} {mb} MB: Python read {found} records, the page holds {expected}")
            figures[(name, mb)] = best / (len(raw) / (1024 * 1024))
            records[(name, mb)] = expected
    return figures, records


def cpp_figures(program):
    names = [name for name, _ in READERS]
    out = subprocess.run([program, "--benchmark_filter=BM_Reader", "--benchmark_format=json",
                          "--benchmark_repetitions=3", "--benchmark_report_aggregates_only=false"],
                         check=True, capture_output=True, text=True).stdout
    figures = {}
    for run in json.loads(out)["benchmarks"]:
        if run.get("error_occurred"):
            sys.exit(f"{run['name']}: {run.get('error_message')}")
        if run.get("run_type") != "iteration":
            continue
        _, kind, mb = run["run_name"].split("/")
        key = (names[int(kind)], int(mb))
        figures[key] = min(figures.get(key, float("inf")), run["ms_per_MB"])
    return figures


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    program = sys.argv[1]
    with tempfile.TemporaryDirectory() as folder:
        subprocess.run([program, "--write-pages", folder], check=True)
        py, records = python_figures(folder)
    cpp = cpp_figures(program)
    print(f"{'reader':<12}{'MB':>4}{'C++ ms/MB':>12}{'re ms/MB':>11}{'re / C++':>10}")
    for name, _ in READERS:
        for mb in (1, 4):
            c, p = cpp[(name, mb)], py[(name, mb)]
            print(f"{name:<12}{mb:>4}{c:>12.2f}{p:>11.2f}{p / c:>9.1f}x")
        growth = lambda f: f[(name, 4)] * 4 / f[(name, 1)]
        # The page chrome is the same at both sizes, so the 4 MB page holds more than 4x the
        # records of the 1 MB one: time linear in the records grows by that much.
        held = records[(name, 4)] / records[(name, 1)]
        print(f"{'':<12}4 MB / 1 MB time: C++ {growth(cpp):.2f}x, re {growth(py):.2f}x (records {held:.2f}x)")


if __name__ == "__main__":
    main()
