"""Reads a running program's accessible tree over AT-SPI, and presses its
buttons through their accessible action.

    AccessibleTree.py tree APP             prints the tree, one object a line:
                                           depth, role, name, states, actions,
                                           the actions' key bindings (tab-separated,
                                           a tab in a name as \\t; lists
                                           comma-separated)
    AccessibleTree.py press APP ROLE NAME  does the press action of the first
                                           object of that role and name

Runs with Debian's python3 (python3-pyatspi)."""

import sys

import pyatspi

STATES = {
    pyatspi.STATE_ENABLED: "enabled",
    pyatspi.STATE_SENSITIVE: "sensitive",
    pyatspi.STATE_SHOWING: "showing",
    pyatspi.STATE_VISIBLE: "visible",
    pyatspi.STATE_CHECKED: "checked",
}


def application(name):
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.name == name:
            return app
    sys.exit(f"no application {name!r} on the accessibility bus")


def actions(obj):
    """The names of the object's actions and their key bindings, as two lists."""
    try:
        action = obj.queryAction()
    except NotImplementedError:
        return [], []
    indexes = range(action.nActions)
    return [action.getName(i) for i in indexes], [action.getKeyBinding(i) for i in indexes]


def walk(obj, depth=0):
    yield depth, obj
    for i in range(obj.childCount):
        child = obj.getChildAtIndex(i)
        if child is not None:
            yield from walk(child, depth + 1)


def line(depth, obj):
    states = [text for state, text in STATES.items() if obj.getState().contains(state)]
    # A tab in a name is written as \\t.
    name = obj.name.replace("\t", "\\t")
    names, bindings = actions(obj)
    return "\t".join([str(depth), obj.getRoleName(), name, ",".join(states), ",".join(names),
                      ",".join(bindings)])


def main(argv):
    if len(argv) == 3 and argv[1] == "tree":
        for depth, obj in walk(application(argv[2])):
            print(line(depth, obj))
        return 0
    if len(argv) == 5 and argv[1] == "press":
        for _, obj in walk(application(argv[2])):
            if obj.getRoleName() == argv[3] and obj.name.replace("\t", "\\t") == argv[4]:
                action = obj.queryAction()
                names = actions(obj)[0]
                if "Press" not in names:
                    sys.exit(f"{argv[3]} {argv[4]!r} offers no press action, only {names}")
                action.doAction(names.index("Press"))
                return 0
        sys.exit(f"no {argv[3]} named {argv[4]!r}")
    sys.exit(__doc__)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
