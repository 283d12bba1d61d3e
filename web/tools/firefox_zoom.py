#!/usr/bin/env python3
"""Sets the default zoom of the Firefox profile in a folder, as its
settings page does: the global value of browser.content.full-zoom in the
profile's content-prefs.sqlite, which Firefox reads as it starts.

    firefox_zoom.py PROFILE ZOOM      (ZOOM 1 is 100%)
"""
import os
import sqlite3
import sys

SETTING = 'browser.content.full-zoom'
# The layout Firefox gives the file (its ContentPrefService2, version 6).
SCHEMA = '''
CREATE TABLE IF NOT EXISTS groups (id INTEGER PRIMARY KEY, name TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS settings (id INTEGER PRIMARY KEY, name TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS prefs (id INTEGER PRIMARY KEY, groupID INTEGER REFERENCES groups(id),
    settingID INTEGER NOT NULL REFERENCES settings(id), value BLOB, timestamp INTEGER NOT NULL DEFAULT 0);
CREATE INDEX IF NOT EXISTS groups_idx ON groups(name);
CREATE INDEX IF NOT EXISTS settings_idx ON settings(name);
CREATE INDEX IF NOT EXISTS prefs_idx ON prefs(timestamp, groupID, settingID);
PRAGMA user_version = 6;
'''


def set_zoom(profile, zoom):
    with sqlite3.connect(os.path.join(profile, 'content-prefs.sqlite')) as db:
        db.executescript(SCHEMA)
        row = db.execute('SELECT id FROM settings WHERE name = ?', (SETTING,)).fetchone()
        setting = row[0] if row else db.execute('INSERT INTO settings (name) VALUES (?)', (SETTING,)).lastrowid
        db.execute('DELETE FROM prefs WHERE groupID IS NULL AND settingID = ?', (setting,))
        db.execute('INSERT INTO prefs (groupID, settingID, value) VALUES (NULL, ?, ?)', (setting, zoom))


if __name__ == '__main__':
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    set_zoom(sys.argv[1], float(sys.argv[2]))
