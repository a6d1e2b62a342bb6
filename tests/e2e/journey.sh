#!/usr/bin/env bash
# A user's whole journey with the real binary in its own X server, driven with the keyboard and mouse:
#
#   1. first start: the welcome box over the Setup page; hourly rate 45, rounding 15 minutes;
#   2. two timings on Timer 1 (a new reference typed in, then the same one chosen from the list) and one
#      on Timer 2 with another new reference, set to 1:30 through the menu key's Set time…, each saved as a
#      job;
#   3. a PDF report of the first reference's unreported jobs (report.pdf, the viewer asked to open it,
#      the jobs marked as reported) and a CSV export of all its jobs (the file, opened by its program);
#   4. Delete jobs before today's date: an older job goes, today's stay;
#   5. close with a backup into a chosen folder; start again, delete everything, restore the backup: the
#      program restarts itself on the restored data, and the new instance closes cleanly.
#
#   tests/e2e/journey.sh <path-to-verdalo>
#
# Exits 77 (skipped) when Xvfb is not installed. On a failure it prints the program's logs and keeps a
# screenshot of the screen in $TMPDIR.
set -euo pipefail

app=${1:?usage: journey.sh <path-to-verdalo>}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

# shellcheck source-path=SCRIPTDIR source=x11session.sh
source "$here/x11session.sh"
skip_without_xvfb

# As the session's fail, plus a picture of the screen: most failures here are a click or key that went
# somewhere else than meant.
fail() {
    echo "FAIL: $*" >&2
    local shot
    if [[ -n ${DISPLAY:-} ]] && shot=$(mktemp --suffix=.png "${TMPDIR:-/tmp}/verdalo-journey-failure.XXXXXX"); then
        if import -window root "$shot" 2>/dev/null; then
            echo "the screen at the failure: $shot" >&2
        else
            rm -f "$shot"
        fi
    fi
    exit 1
}

require_tools sqlite3 pdftotext import convert cmp
start_x11_session

data=$session_dir/data/timer
db=$data/timer.dat
ini=$data/timer.ini
csv_file=$session_dir/export/journey.csv
backup=$session_dir/backup/timer.dat
mkdir -p "$session_dir/export" "$session_dir/backup" "$session_dir/bin"

# The PDF viewer and the spreadsheet program are reached through xdg-open: a stand-in records what the
# program asked to open. The programs get a cleared environment, so the log's path is written into it.
opened=$session_dir/opened.log
cat >"$session_dir/bin/xdg-open" <<EOF
#!/usr/bin/env bash
printf '%s\n' "\$*" >>'$opened'
EOF
chmod +x "$session_dir/bin/xdg-open"
: >"$opened"
prepend_session_path "$session_dir/bin"

# shellcheck source-path=SCRIPTDIR source=windowdriver.sh
source "$here/windowdriver.sh"

# ---------------------------------------------------------------------------------------------------
# Reading the data folder.

# -readonly never creates or changes the file; the timeout rides out a moment when the program writes.
query() {
    sqlite3 -readonly -cmd '.timeout 10000' "$db" "$1"
}

query_is() {
    [[ $(query "$1" 2>/dev/null) == "$2" ]]
}

# Polls until the query gives the expected text; fails with what it gave last.
wait_for_query() {
    local what=$1 sql=$2 expected=$3 tries=$((wait_seconds * 5)) got
    while got=$(query "$sql" 2>&1); [[ $got != "$expected" ]]; do
        ((--tries > 0)) || fail "timed out waiting until $what; timer.dat gives: ${got//$'\n'/; }"
        sleep 0.2
    done
}

# Every row of the three tables, for comparing two database files.
contents_of() {
    sqlite3 -readonly -cmd '.timeout 10000' "$1" \
        'SELECT * FROM refs ORDER BY rowid; SELECT * FROM jobs ORDER BY rowid; SELECT * FROM system ORDER BY rowid;'
}

# A stored date (yyyymmdd) as the program shows it, by the date format it keeps in the system row.
display_date() {
    local stored=$1 format
    format=$(query 'SELECT datefmt FROM system WHERE rowid = 1')
    case $format in
    dd/mm/yy) echo "${stored:6:2}/${stored:4:2}/${stored:2:2}" ;;
    mm/dd/yy) echo "${stored:4:2}/${stored:6:2}/${stored:2:2}" ;;
    *) fail "the system row holds the date format '$format'" ;;
    esac
}

# The stand-in may get a file URL or a plain path.
was_opened() {
    grep -qxF -e "file://$1" -e "$1" "$opened"
}

wait_until_opened() {
    wait_until "the program asks to open $2" was_opened "$1"
}

ini_lines() {
    tr -d '\r' <"$ini"
}

# ---------------------------------------------------------------------------------------------------
echo "first start: welcome, then the Setup page"
start_first_run "$app"
focus_main_window
[[ -z $(find_timer_display) ]] || fail "the first start shows a timer page, not the Setup page"
current_page=$setup_page
show_page "$timer1_page"
measure_page_offset
echo "pages start at $page_x,$page_y in the window"
# Timer 1 is idle and the program waits for input: this is what its display shows when idle.
timer1_idle=$(display_picture)

show_page "$setup_page"
click_page "${hourly_rate_xy[@]}"
press ctrl+a
type_text 45
# Tab goes on to the rounding list, which starts at 10 on a new database; the next step is 15. A plain
# drop-down list keeps Ctrl+Tab to itself, so the focus goes back to the rate field before a page change.
press Tab Down shift+Tab

echo "two jobs on Timer 1, one on Timer 2"
show_page "$timer1_page"
click_page "${reference_xy[@]}"
type_text "Acme Ltd"
click_page "${notes_xy[@]}"
type_text "Design review"
time_one_job "first" "$timer1_idle"
wait_for_query "the first job is saved" 'SELECT count(*) FROM jobs' 1
query_is 'SELECT name, rate FROM refs' 'Acme Ltd|45' ||
    fail "after the first job refs holds: $(query 'SELECT name, rate FROM refs')"

# Saving emptied the reference; it is chosen again from the list: open it, first (only) entry, Return.
click_page "${reference_xy[@]}"
press alt+Down Home Return
click_page "${notes_xy[@]}"
type_text "Follow-up call"
time_one_job "second" "$timer1_idle"
wait_for_query "the second job is saved" 'SELECT count(*) FROM jobs' 2

# Timer 1 is idle again, so a display other than its idle one is Timer 2's (its digits are another
# green): that is Timer 2's idle picture.
show_page "$timer2_page"
wait_until "Timer 2's page is shown" shows_display_other_than "$timer1_idle"
timer2_idle=$(display_picture)
click_page "${reference_xy[@]}"
type_text "Globex Corp"
click_page "${notes_xy[@]}"
type_text "Other work"
# Set time… from the keyboard: the display takes no focus, so the menu key on the page's Stop button (where
# the focus goes after Start) opens the display's menu; its second entry asks for the reading, proposing the
# one shown, and 1:30 typed over it is what the timer counts on from.
click_page "${start_xy[@]}"
wait_until "the Timer 2 timer has counted a second" shows_display_other_than "$timer2_idle"
press Menu Down Down Return
wait_for_window '^Set Timer 2$' >/dev/null || fail "the menu key and Set time… opened no dialog"
press ctrl+a
type_text 1:30
press Return
wait_until "the Set time dialog closes" window_absent '^Set Timer 2$'
click_page "${start_xy[@]}"
click_page "${save_xy[@]}"
wait_for_query "the Timer 2 job is saved" 'SELECT count(*) FROM jobs' 3

refs=$(query 'SELECT rowid, name, rate FROM refs ORDER BY rowid')
[[ $refs == $'1|Acme Ltd|45\n2|Globex Corp|45' ]] || fail "refs holds: ${refs//$'\n'/; }"
jobs=$(query 'SELECT refid, checked, desc FROM jobs ORDER BY rowid')
[[ $jobs == $'1|0|Design review\n1|0|Follow-up call\n2|0|Other work' ]] || fail "jobs holds: ${jobs//$'\n'/; }"
# At least the second the display showed, and far less than a 15-minute step, so each rounds to 15; Timer 2's
# job is the hour and a half it was set to, and the moment it ran on before Stop.
short=$(query 'SELECT count(*) FROM jobs WHERE refid = 1 AND duration >= 1000 AND duration < 120000')
((short == 2)) || fail "job durations are not 1 s to 2 min: $(query 'SELECT duration FROM jobs')"
set_job=$(query 'SELECT count(*) FROM jobs WHERE refid = 2 AND duration >= 5400000 AND duration < 5520000')
((set_job == 1)) || fail "Timer 2's job was not set to 1:30: $(query 'SELECT duration FROM jobs')"
mapfile -t days < <(query 'SELECT datetime FROM jobs WHERE refid = 1 ORDER BY rowid')
day1=$(display_date "${days[0]}")
day2=$(display_date "${days[1]}")

echo "PDF report of the unreported jobs of Acme Ltd"
show_page "$reports_page"
# Tab from the report listing reaches the reference list; A picks Acme Ltd.
click_page "${listing_xy[@]}"
press Tab a
click_page "${pdf_xy[@]}"
wait_until_opened "$data/report.pdf" "report.pdf"
pdf_text=$(pdftotext -layout "$data/report.pdf" - | sed 's/[[:space:]]\+/ /g; s/^ //; s/ $//' | grep -v '^$') ||
    fail "pdftotext cannot read report.pdf"
# Two jobs of 15 rounded minutes: 30 minutes at $45 an hour is 22.50, rounded down to 22.
expected_pdf="Timer Report
Reference : Acme Ltd
Date hh:mm:ss Description
$day1 00:15:00 Design review
$day2 00:15:00 Follow-up call
Total 00:30:00 @ \$45 per hour = \$22"
[[ $pdf_text == "$expected_pdf" ]] ||
    fail "report.pdf reads:"$'\n'"$pdf_text"$'\n'"instead of:"$'\n'"$expected_pdf"
# The marking follows the opening, so it may still be on its way.
wait_for_query "the jobs of Acme Ltd, and only those, are marked as reported" \
    'SELECT refid, checked FROM jobs ORDER BY rowid' $'1|1\n1|1\n2|0'

echo "CSV export of all the records of Acme Ltd"
click_page "${all_records_xy[@]}"
click_page "${csv_xy[@]}"
dialog=$(wait_for_window '^Please choose file to save$') || fail "no file dialog for the CSV export"
choose_file_in "$dialog" "$csv_file"
wait_until_opened "$csv_file" "the CSV file"
{
    printf '"%s","%s","%s","%s","%s"\r\n' Reference Date Minutes Rate Description
    printf '"Acme Ltd","%s",15,"45","%s"\r\n' "$day1" "Design review" "$day2" "Follow-up call"
} >"$session_dir/expected.csv"
cmp -s "$csv_file" "$session_dir/expected.csv" ||
    fail "the CSV file holds:"$'\n'"$(cat -A "$csv_file")"$'\n'"instead of:"$'\n'"$(cat -A "$session_dir/expected.csv")"
if command -v python3 >/dev/null; then
    python3 - "$csv_file" <<'EOF' || fail "the CSV file does not read back as CSV"
import csv, sys
with open(sys.argv[1], newline="") as f:
    rows = list(csv.reader(f))
assert rows[0] == ["Reference", "Date", "Minutes", "Rate", "Description"], rows[0]
assert len(rows) == 3, rows
assert [r[0] for r in rows[1:]] == ["Acme Ltd", "Acme Ltd"], rows
assert all(r[2] == "15" and r[3] == "45" for r in rows[1:]), rows
EOF
fi
# All records marks nothing.
query_is 'SELECT count(*) FROM jobs WHERE checked = 1' 2 || fail "the CSV export changed the reported marks"

echo "delete the jobs before today"
# A job of an earlier day can only come from an earlier run, so it is put in beside the program, which
# holds no lock between its operations.
sqlite3 -cmd '.timeout 10000' "$db" "INSERT INTO jobs VALUES (1, '20000101', 3600000, 1, 'Long ago');"
show_page "$data_page"
click_page "${before_xy[@]}"
question=$(wait_for_window_other_than "$main_window" '^Verdalo$') || fail "no question after Before"
answer_yes "$question"
wait_for_query "the job of 1 January 2000 is deleted" "SELECT count(*) FROM jobs WHERE datetime = '20000101'" 0
left=$(query 'SELECT desc FROM jobs ORDER BY rowid')
[[ $left == $'Design review\nFollow-up call\nOther work' ]] || fail "after Before the jobs left are: ${left//$'\n'/; }"

echo "close with a backup to $backup"
close_app "$backup"
[[ -f $backup ]] || fail "no backup file was written"
cmp -s "$backup" "$db" || fail "the backup differs from timer.dat"
grep -qxF "Backup = $backup" <(ini_lines) || fail "timer.ini does not name the backup: $(cat -A "$ini")"
grep -qxF "CSVPath = $csv_file" <(ini_lines) || fail "timer.ini does not name the CSV file: $(cat -A "$ini")"
query_is 'SELECT rate, rnding FROM system WHERE rowid = 1' '45|15' ||
    fail "the system row holds $(query 'SELECT rate, rnding FROM system')"

echo "second start: delete everything, then restore the backup"
start_app "$app"
main_window=$(wait_for_window '^Verdalo$') || fail "no Verdalo window on the second start"
focus_main_window
current_page=$timer1_page
measure_page_offset

show_page "$data_page"
click_page "${delete_all_xy[@]}"
question=$(wait_for_window_other_than "$main_window" '^Verdalo$') || fail "no question after Delete All"
answer_yes "$question"
wait_for_query "Delete All empties the tables" 'SELECT (SELECT count(*) FROM refs) + (SELECT count(*) FROM jobs)' 0

# A rate of this run, which the restored file's own settings must replace.
show_page "$setup_page"
click_page "${hourly_rate_xy[@]}"
press ctrl+a
type_text 70
press Tab
click_page "${restore_xy[@]}"
question=$(wait_for_window '^Restore Data File$') || fail "no question after Restore"
answer_yes "$question"
dialog=$(wait_for_window '^Please choose a timer.dat to restore$') || fail "no file dialog for the restore"
old_pid=$app_pid
choose_file_in "$dialog" "$backup"
wait_until "the program ends after the restore" process_ended "$old_pid"
status=0
wait "$old_pid" || status=$?
app_pid=
((status == 0)) || fail "the program exited with status $status after the restore"
new_window=$(wait_for_window_of_other_process "$old_pid" '^Verdalo$') ||
    fail "the program did not come back after the restore"
new_pid=$(xdotool getwindowpid "$new_window") || fail "the new window names no process"
[[ $new_pid != "$old_pid" ]] || fail "the window after the restore belongs to the old process"
adopt_app "$new_pid"
main_window=$new_window
# Written by the restore itself; the new instance writes it only when it ends: no CSV path.
mapfile -t lines < <(ini_lines)
if ((${#lines[@]} != 3)) ||
    [[ ${lines[0]} != WinX\ =* || ${lines[1]} != WinY\ =* || ${lines[2]} != "Backup = $backup" ]]; then
    fail "after the restore timer.ini holds: $(cat -A "$ini")"
fi
[[ $(contents_of "$db") == "$(contents_of "$backup")" ]] ||
    fail "the restored timer.dat holds:"$'\n'"$(contents_of "$db")"

echo "close the restarted program"
close_app
query_is 'SELECT rate, rnding FROM system WHERE rowid = 1' '45|15' ||
    fail "after the restore the system row holds $(query 'SELECT rate, rnding FROM system'), not the restored 45|15"
grep -qxF "CSVPath = " <(ini_lines) || fail "after the restore timer.ini keeps a CSV path: $(cat -A "$ini")"
grep -qxF "Backup = $backup" <(ini_lines) || fail "after the restore timer.ini lost the backup path"
if grep -q 'Sanitizer' "$session_dir"/app-*.log; then
    fail "a sanitizer reported an error"
fi

echo "PASS"
