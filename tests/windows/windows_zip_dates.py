#!/usr/bin/env python3
"""Every entry of the Windows zip bears the time of the last commit (or
SOURCE_DATE_EPOCH when it is set), in both of the dates a zip holds: the DOS
date and time (what Explorer shows, in 2-second steps) and the Unix times of
the extended-timestamp field (what unzip and most tools show).

windows_zip_dates.py ZIP SOURCE_DIR
"""
import os
import struct
import subprocess
import sys
import time
import zipfile

EXTENDED_TIMESTAMP = 0x5455


def commit_time(source_dir):
    given = os.environ.get("SOURCE_DATE_EPOCH", "")
    if given:
        return int(given)
    out = subprocess.run(["git", "-C", source_dir, "log", "-1", "--format=%ct"],
                         check=True, capture_output=True, text=True).stdout
    return int(out)


def unix_times(extra):
    """The times of the extended-timestamp field, in the order they come."""
    while len(extra) >= 4:
        tag, size = struct.unpack_from("<HH", extra)
        body, extra = extra[4:4 + size], extra[4 + size:]
        if tag == EXTENDED_TIMESTAMP:
            return list(struct.unpack_from("<%dI" % ((size - 1) // 4), body, 1))
    return []


def main():
    zip_path, source_dir = sys.argv[1], sys.argv[2]
    epoch = commit_time(source_dir)
    utc = time.gmtime(epoch)
    dos = utc[:5] + (utc.tm_sec - utc.tm_sec % 2,)
    shown = time.strftime("%Y-%m-%d %H:%M:%S UTC", utc)
    failures = []
    with zipfile.ZipFile(zip_path) as archive:
        entries = archive.infolist()
        for entry in entries:
            if entry.date_time != dos:
                failures.append("%s: DOS date %s, not %s" % (entry.filename, entry.date_time, shown))
            times = unix_times(entry.extra)
            if not times or any(t != epoch for t in times):
                failures.append("%s: Unix times %s, not %d (%s)" % (entry.filename, times, epoch, shown))
    for failure in failures:
        print("FAIL: " + failure, file=sys.stderr)
    if failures or not entries:
        sys.exit(1)
    print("the %d entries of %s are dated %s" % (len(entries), os.path.basename(zip_path), shown))


main()
