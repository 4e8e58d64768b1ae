#!/usr/bin/python3
"""The web page's rows of make bench: load to the filled table in headless
Chromium against a static page of the same markup, and the bytes the page
takes over the wire from make web-serve's server, which compresses as
static hosts do.

    web_page_bench.py SITE_DIR [RUNS]

The static page is the page itself once its scripts have run, without them
(and without the preload of the core, which only they use), with a mark
'tempolift-ready' at the end of its body instead. Both are timed from the
start of the navigation to their first contentful paint, which shows the
filled table (the build writes the first table into the page), and to their
mark: the real page sets it once the core is loaded and has filled the table
and the report again, the static one once it is parsed. Loads alternate,
A B A B, each from the local server with the browser's cache and the
service worker bypassed, as at a first visit. Then the same on a slow link
(150 ms latency, 200 KB/s each way, Chromium's own network throttling):
the real page's mark, when its core is ready and keys do something, against
the static page's first paint. The files cross that link as make web-serve
sends them, compressed with gzip as static hosts do. Everything the bench
writes goes to the temporary folder.
"""
import pathlib
import shutil
import statistics
import sys
import tempfile

from selenium.webdriver.support.ui import WebDriverWait

sys.dont_write_bytecode = True  # nothing written beside the sources
sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent.parent / "web"))
from browser_session import Server, start_chromium  # noqa: E402 (web/, found from here)

SITE = pathlib.Path(sys.argv[1])
RUNS = int(sys.argv[2]) if len(sys.argv) > 2 else 21
SIZE_GOAL_KB = 150
LOAD_GOAL = 1.2
SLOW_LINK = {"offline": False, "latency": 150, "downloadThroughput": 200_000, "uploadThroughput": 200_000}
SLOW_LINK_RUNS = 11  # each load takes about a second on it
SLOW_LINK_GOAL = 1.5
# What the page needs to show its first table: HTML, JavaScript, WebAssembly.
PAGE_FILES = ["index.html", "tempolift_core.js", "core.js", "page.js", "tempolift_core.wasm"]


def browser(profile):
    driver = start_chromium(profile)
    driver.execute_cdp_cmd("Network.enable", {})
    driver.execute_cdp_cmd("Network.setCacheDisabled", {"cacheDisabled": True})
    driver.execute_cdp_cmd("Network.setBypassServiceWorker", {"bypass": True})
    return driver


def load_times(driver, url, *entries):
    """Milliseconds from the start of the navigation to each performance entry named."""
    driver.get(url)
    script = "return [%s].map(name => performance.getEntriesByName(name)[0]?.startTime)" % ", ".join(
        f"'{entry}'" for entry in entries)
    WebDriverWait(driver, 30).until(lambda d: None not in d.execute_script(script))
    return driver.execute_script(script)


def static_copy(driver, url):
    """The working page's markup without its scripts, marked at the end of its body."""
    load_times(driver, url, "tempolift-ready")
    return "<!doctype html>\n" + driver.execute_script("""
        const page = document.documentElement.cloneNode(true);
        page.querySelectorAll('script, link[rel=preload]').forEach(element => element.remove());
        const mark = document.createElement('script');
        mark.textContent = "performance.mark('tempolift-ready')";
        page.querySelector('body').appendChild(mark);
        return page.outerHTML;""")


def wire_kb(driver, url):
    """Kilobytes on the wire, headers included, for the page's first load
    (no cache): of the files it needs to show its first table, and of all
    that the page itself takes."""
    load_times(driver, url, "tempolift-ready")
    entries = driver.execute_script("""
        return [...performance.getEntriesByType('navigation'), ...performance.getEntriesByType('resource')]
          .map(entry => [new URL(entry.name).pathname.split('/').pop() || 'index.html', entry.transferSize]);""")
    page = sum(size for name, size in entries if name in PAGE_FILES)
    return page / 1000, sum(size for _, size in entries) / 1000


def alternate_loads(driver, url, runs):
    """Per page (the real one, then the static one), the medians of its
    first paint and of its mark over runs alternating loads."""
    times = {page: ([], []) for page in ("", "static.html")}  # paint, mark
    for _ in range(runs):
        for page, (paints, marks) in times.items():
            paint, mark = load_times(driver, url + page, "first-contentful-paint", "tempolift-ready")
            paints.append(paint)
            marks.append(mark)
    return {page: [statistics.median(samples) for samples in both] for page, both in times.items()}


def print_row(ratio, goal, a, b, a_name, b_name, setting):
    verdict = "report" if not goal else "holds" if ratio <= goal else "MISSED"
    print(f"{ratio:6.2f}  {f'<= {goal}' if goal else '-':<7} {verdict:<7} {f'{a:.0f} ms / {b:.0f} ms':<23} "
          f"{a_name}  vs  {b_name} ({setting})")


def main():
    with tempfile.TemporaryDirectory(prefix="tempolift-web-bench-") as work:
        site = pathlib.Path(work) / "site"
        shutil.copytree(SITE, site)
        server = Server(site)
        url = server.url
        driver = browser(pathlib.Path(work) / "profile")
        try:
            page_kb, whole_kb = wire_kb(driver, url)
            (site / "static.html").write_text(static_copy(driver, url))
            medians = alternate_loads(driver, url, RUNS)
            driver.execute_cdp_cmd("Network.emulateNetworkConditions", SLOW_LINK)
            slow = alternate_loads(driver, url, SLOW_LINK_RUNS)
        finally:
            driver.quit()
            server.stop()

    rows = [(0, LOAD_GOAL, "web page load to the filled table shown", "a static page of the same markup shown"),
            (1, 0, "web page load to its core's table (page working)", "the static page parsed")]
    for column, goal, a_name, b_name in rows:
        a, b = medians[""][column], medians["static.html"][column]
        print_row(a / b, goal, a, b, a_name, b_name, f"headless Chromium, no cache, {RUNS} runs")
    a, b = slow[""][1], slow["static.html"][0]
    print_row(a / b, SLOW_LINK_GOAL, a, b, "web page load to its core ready (page working)",
              "the static page shown",
              f"150 ms latency, 200 KB/s, gzip as make web-serve sends it, no cache, {SLOW_LINK_RUNS} runs")
    print(f"{page_kb:5.0f}K  <= {SIZE_GOAL_KB}K {'holds' if page_kb <= SIZE_GOAL_KB else 'MISSED':<7} "
          f"{f'{page_kb:.1f} KB':<23} web page's HTML + JavaScript + WebAssembly on the wire, from make web-serve "
          f"(gzip; all the page takes, style sheet and images too: {whole_kb:.1f} KB)")


if __name__ == "__main__":
    main()
