#!/usr/bin/env bash
# A screen reader's view of the program over AT-SPI, on a private X server and
# a private D-Bus session with its own accessibility bus: the tool bar's
# buttons with their names, states and press actions, the view, the bars,
# the menu items by their texts with their keys as key bindings, and the
# menus' grayed items before any menu has opened; pressing About through
# its accessible action opens the About box.
source "$(dirname "$0")/lib.sh"

e2e_start_x

# The session bus and the accessibility bus behind it, both of this test only.
export XDG_RUNTIME_DIR="$E2E_WORK/run"
mkdir -m 700 "$XDG_RUNTIME_DIR"
dbus-daemon --session --fork --nosyslog --print-address=3 --print-pid=4 \
    3>"$E2E_WORK/bus.address" 4>"$E2E_WORK/bus.pid" 2>>"$E2E_WORK/bus.log"
export DBUS_SESSION_BUS_ADDRESS
DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$E2E_WORK/bus.address")
bus_pid=$(head -n 1 "$E2E_WORK/bus.pid")
/usr/libexec/at-spi-bus-launcher --launch-immediately >>"$E2E_WORK/bus.log" 2>&1 &
launcher_pid=$!
# The program goes first, then the buses (the launcher takes its own with it).
stop_buses() {
    e2e_cleanup
    e2e_stop "$launcher_pid"
    kill "$bus_pid" 2>/dev/null || true
}
trap stop_buses EXIT
e2e_wait_for "the accessibility bus" dbus-send --session --print-reply --dest=org.a11y.Bus \
    /org/a11y/bus org.a11y.Bus.GetAddress

# Debian's own Python, which has the AT-SPI bindings.
atspi() {
    e2e_in_time || e2e_fail "no time left to read the accessible objects"
    timeout $((E2E_DEADLINE - SECONDS)) /usr/bin/python3 "$E2E_SOURCE_DIR/tests/e2e/AccessibleTree.py" "$@"
}

export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
e2e_start_dolmi
main=$(e2e_wait_window "Untitled - Dolmi")
e2e_wait_for "the program on the accessibility bus" atspi tree dolmi
tree=$(atspi tree dolmi) || e2e_fail "cannot read the accessible tree"
echo "$tree" >"$E2E_WORK/tree.txt"

# The objects of a role (and name) as "name<TAB>states<TAB>actions", in order.
objects() { awk -F'\t' -v role="$1" '$2 == role { print $3 "\t" $4 "\t" $5 }' <<<"$tree"; }
expect_object() { # role name states actions
    grep -qxF -- "$2"$'\t'"$3"$'\t'"$4" <<<"$(objects "$1")" ||
        e2e_fail "no $1 '$2' [$3] {$4} in the tree:"$'\n'"$tree"
}

# The tool bar, named by its View menu item, holds every button in order:
# enabled ones with a press action, grayed ones without.
expect_object "tool bar" "도구 모음" "enabled,sensitive,showing,visible" ""
# The menus' separators are not showing while their menus are closed.
items=$(awk -F'\t' '($2 == "push button" || $2 == "separator") && $4 ~ /showing/ { print $2 ":" $3 ":" $5 }' <<<"$tree")
expected=$(printf '%s\n' "push button:새로 만들기:Press" "push button:열기:Press" "push button:저장:Press" \
    "separator::" "push button:잘라내기:" "push button:복사:" "push button:붙여넣기:" \
    "separator::" "push button::" "push button:정보:Press")
[ "$items" = "$expected" ] || e2e_fail "the tool bar's items read"$'\n'"$items"$'\n'"not"$'\n'"$expected"
expect_object "push button" "잘라내기" "showing,visible" ""

# The view, the status bar and its message pane.
expect_object canvas Untitled "enabled,sensitive,showing,visible" ""
expect_object "status bar" "상태 표시줄" "enabled,sensitive,showing,visible" ""
expect_object label "준비" "enabled,sensitive,showing,visible" ""

# No menu has opened yet: the edit commands already read grayed, the bars'
# items checked.
expect_object "menu item" '실행 취소(U)' "" "Press"
expect_object "menu item" '붙여넣기(P)' "" "Press"
expect_object "menu item" '저장(S)' "enabled,sensitive" "Press"
expect_object "menu item" "도구 모음(T)" "enabled,sensitive,checked" "Press"

# A menu item is named by its text alone; its key is its key binding, and an
# item without one binds its access letter.
items=$(awk -F'\t' '$2 == "menu item" { print $3 "=" $6 }' <<<"$tree")
expected=$(printf '%s\n' "파일(F)=Alt+F" "새로 만들기(N)=Ctrl+N" "열기(O)...=Ctrl+O" \
    "저장(S)=Ctrl+S" "다른 이름으로 저장(A)...=Alt+A" "최근에 사용한 파일=" "끝내기(X)=Alt+X" \
    "편집(E)=Alt+E" "실행 취소(U)=Ctrl+Z" "잘라내기(T)=Ctrl+X" "복사(C)=Ctrl+C" \
    "붙여넣기(P)=Ctrl+V" "보기(V)=Alt+V" "도구 모음(T)=Alt+T" "상태 표시줄(S)=Alt+S" \
    "도움말(H)=Alt+H" "Dolmi 정보(A)...=Alt+A")
[ "$items" = "$expected" ] || e2e_fail "the menu items read"$'\n'"$items"$'\n'"not"$'\n'"$expected"

# Pressing a button through its action runs its command: About opens its box.
atspi press dolmi "push button" "정보" || e2e_fail "the press action of About failed"
box=$(e2e_wait_window "Dolmi 정보")
about_on_bus() {
    atspi tree dolmi | awk -F'\t' '$2 == "dialog" && $3 == "Dolmi 정보" { found = 1 } END { exit !found }'
}
e2e_wait_for "the About box on the accessibility bus" about_on_bus
e2e_keys "$box" Escape
e2e_wait_gone "Dolmi 정보"

# A grayed button offers nothing to press.
if atspi press dolmi "push button" "잘라내기" 2>/dev/null; then
    e2e_fail "the grayed Cut button took a press"
fi

# Every interface goes with its widget: the program still ends cleanly.
e2e_keys "$main" alt+f x
e2e_wait_exit
[ "$E2E_EXIT_STATUS" = 0 ] || e2e_fail "the program ended with status $E2E_EXIT_STATUS"
echo PASS
