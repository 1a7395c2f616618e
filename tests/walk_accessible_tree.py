#!/usr/bin/python3
"""Walks a program's whole accessible tree over AT-SPI, as a screen reader reads it.

Every object of every window is asked what Orca asks of it: name, role, states,
description, attributes, relations, place, and through its interfaces its text
(the line at the caret), its table (cells, and the row and column of each
child), its selection, its actions and key bindings, its value. An object or a
window that goes away meanwhile is passed over, as a screen reader does.

    walk_accessible_tree.py PROGRAM [--seconds N]

Prints one line per shown object that a screen reader would meet without a
name ("nameless: window / ... / role"), then "walked: N objects". With
--seconds it walks again and again for that long (to read windows while they
change) and prints how many walks it finished. Exits 2 when the program is not
on the accessibility bus.
"""

import sys
import time

import pyatspi
from gi.repository import GLib

# Shown objects that may go without a name: containers that a screen reader
# passes through to what they hold (a menu's popup is named by its menu item),
# and parts that Orca presents by their role alone or not at all: a
# separator, a view's scroll bar (never focused), a splitter's handle (role
# unknown).
MAY_BE_NAMELESS = {
    pyatspi.ROLE_FILLER,
    pyatspi.ROLE_PANEL,
    pyatspi.ROLE_SPLIT_PANE,
    pyatspi.ROLE_SCROLL_PANE,
    pyatspi.ROLE_MENU_BAR,
    pyatspi.ROLE_POPUP_MENU,
    pyatspi.ROLE_SEPARATOR,
    pyatspi.ROLE_SCROLL_BAR,
    pyatspi.ROLE_UNKNOWN,
}

MOST_CELLS = 200  # of one table: enough to read what shows, and its edges


# What AT-SPI answers for an object that went away while it was read (its
# window closed, its row was removed).
GONE = (GLib.GError, LookupError)


def read_place(obj):
    obj.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)


def read_text(obj):
    text = obj.queryText()
    length = text.characterCount
    text.getText(0, -1)
    caret = text.caretOffset
    text.getTextAtOffset(max(caret, 0), pyatspi.TEXT_BOUNDARY_LINE_START)
    text.getAttributeRun(max(min(caret, length - 1), 0), False)
    for selection in range(text.getNSelections()):
        text.getSelection(selection)


def read_table(obj):
    table = obj.queryTable()
    rows, columns = table.nRows, table.nColumns
    table.getSelectedRows()
    table.getSelectedColumns()
    cells = 0
    for row in range(rows):
        for column in range(columns):
            if cells == MOST_CELLS:
                break
            cell = table.getAccessibleAt(row, column)
            index = table.getIndexAt(row, column)
            if cell is not None:
                cell.name
            table.getRowAtIndex(index)
            table.getColumnAtIndex(index)
            cells += 1
    # What a reader asks of the child that has the focus, or of one that has
    # just gone: its row and column by its index in the table.
    for index in (-1, obj.childCount, obj.childCount - 1):
        table.getRowAtIndex(index)
        table.getColumnAtIndex(index)
    table.getIndexAt(-1, -1)
    table.getAccessibleAt(-1, -1)
    table.getAccessibleAt(rows, 0)


def read_selection(obj):
    selection = obj.querySelection()
    for i in range(selection.nSelectedChildren):
        selection.getSelectedChild(i)


def read_action(obj):
    action = obj.queryAction()
    for i in range(action.nActions):
        action.getName(i)
        action.getKeyBinding(i)


def read_value(obj):
    value = obj.queryValue()
    value.currentValue, value.minimumValue, value.maximumValue


READERS = (read_place, read_text, read_table, read_selection, read_action, read_value)


class Walk:
    def __init__(self):
        self.objects = 0
        self.nameless = []

    def visit(self, obj, path):
        try:
            role = obj.getRole()
            name = obj.name or ""
            states = obj.getState()
            obj.description
            obj.getAttributes()
            obj.getRelationSet()
            obj.getIndexInParent()
            children = obj.childCount
            role_name = obj.getRoleName()
        except GONE:
            return
        self.objects += 1
        for read in READERS:
            try:
                read(obj)
            except (NotImplementedError, *GONE):
                pass
        here = path + [name or role_name]
        if states.contains(pyatspi.STATE_SHOWING) and not name.strip() and role not in MAY_BE_NAMELESS:
            self.nameless.append(" / ".join(here))
        for i in range(children):
            try:
                child = obj.getChildAtIndex(i)
            except GONE:
                continue
            if child is not None:
                self.visit(child, here)


def program(name):
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is not None and app.name == name:
            return app
    return None


def walk_once(app):
    walk = Walk()
    for i in range(app.childCount):
        try:
            window = app.getChildAtIndex(i)
        except GONE:
            continue
        if window is not None:
            walk.visit(window, [])
    return walk


def main():
    name = sys.argv[1]
    seconds = float(sys.argv[3]) if len(sys.argv) > 3 and sys.argv[2] == "--seconds" else 0
    app = program(name)
    if app is None:
        print("no program " + name + " on the accessibility bus", flush=True)
        return 2
    if not seconds:
        walk = walk_once(app)
        for path in walk.nameless:
            print("nameless: " + path)
        print("walked: %d objects" % walk.objects, flush=True)
        return 0
    walks = 0
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        walk_once(app)
        walks += 1
    print("walks: %d" % walks, flush=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
