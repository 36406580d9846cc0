#!/usr/bin/env python3
"""Prints the benchmark table: the benchmark program's JSON results (medians), the
instructions per point callgrind counted, the timed first start of scripts/run.sh, and the
instructions callgrind counted in the settings-file loads and the form descriptions' reads.

    bench_table.py results.json [instructions.json] [first_start.json] [counted_instructions.json]

Every line ends in "met" or "missed" when the line has a goal, else in "info". A goal against
the peer (and the AddLabel growth) is judged on passes taken in turn, one of each side, each
timed on its own: the median of each run's median ratio of a pair's passes (VERDICTS).
"""

import json
import re
import sys

FORMS = ["standard", "compact", "compact_interval", "full_feature"]
# The forms the tightest ingest goals hold for.
LEAN_FORMS = ["standard", "compact", "compact_interval"]
# Instructions a point of the full-feature form may take.
FULL_FEATURE_INSTRUCTIONS = 210
# Lines a second the host core takes in on CPU time; its wall time includes the disk sync
# that keeps recorded rows safe, and is shown without a goal.
HOST_CPU_LINES_PER_SECOND = 100000


def medians(path):
    with open(path) as f:
        results = json.load(f)["benchmarks"]
    found = {}
    for run in results:
        if run.get("run_type") == "aggregate" and run.get("aggregate_name") != "median":
            continue
        if run.get("error_occurred"):
            continue
        name = run.get("run_name", run["name"])
        # A figure with a fixed iteration count carries it in its name, and the time
        # measures it was taken with.
        name = re.sub(r"/iterations:\d+", "", name)
        name = re.sub(r"/(process_time|real_time|manual_time)", "", name)
        found[name] = run
    return found


def load(path, default):
    if not path:
        return default
    try:
        with open(path) as f:
            return json.load(f)
    except (OSError, ValueError):
        return default


def seconds(run, key):
    scale = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1}[run["time_unit"]]
    return run[key] * scale


def ns_per_point(run):
    return None if run is None else seconds(run, "real_time") * 1e9 / run.get("per", INGEST_POINTS)


# The points of an ingest figure (kIngestPoints in bench/BenchSupport.h).
INGEST_POINTS = 1000000

# How a verdict is reached, printed under the table.
VERDICTS = """Verdicts: a goal against the peer, and the AddLabel growth, is judged on pairs: the two sides'
passes are taken in turn, each timed alone right after an untimed pass of its own side (a fresh
growth is a new process each pass), and a run's figure is the median of its pairs' ratios; the
verdict is the median of those over the runs. A slow stretch of the machine slows both passes of a
pair alike. The times shown are each side's median pass; other timed goals are on the median over
the runs."""


def pair(r, name):
    """(ours ms, other ms, ours / other) of a figure of passes taken in turn, Nones when missing."""
    run = r.get(name)
    if run is None:
        return None, None, None
    return run.get("ours_ms"), run.get("other_ms"), run.get("ratio")


def per_point(value):
    """ns per point of an ingest pass of `value` ms."""
    return None if value is None else value * 1e6 / INGEST_POINTS


def ms(run):
    return None if run is None else seconds(run, "real_time") * 1e3


def per_second(run, key):
    return None if run is None else run["lines"] / seconds(run, key)


def counter(run, name):
    return None if run is None else run.get(name)


def text(value, digits=2):
    if value is None:
        return "-"
    if isinstance(value, str):
        return value
    if abs(value) >= 10000:
        return f"{value:,.0f}"
    return f"{value:.{digits}f}"


def times(a, b, word):
    """'2.41x faster' for a / b."""
    return f"{a / b:.2f}x {word}" if a and b else "-"


# Loading a settings file grows with the file: twice the channels take about twice the
# instructions (a cost per channel that grows with the channels would show four times).
SETTINGS_GROWTH_GOAL = 2.1
# The whole load against the floor of any load of the same file: read, cut into lines, each
# line's property looked up; shown, as the fuller floor carries the goal.
# The whole load against the fuller floor of the same file, which also makes its channels and
# converts every value, in instructions: the load reads the file twice (a rehearsal in a scratch
# plot first, so that a bad value leaves the plot as it was) and sets each value through its
# property, so about twice the floor is its own; the goal leaves half as much again for that.
SETTINGS_FULLER_FLOOR_GOAL = 3
# Saving and loading a data file against the same work done plainly (bench/DataFileBench.cpp):
# the same bytes written the same way, the same numbers parsed into arrays reserved for them.
DATA_FILE_FLOOR_GOAL = 2


def growth_row(row, name, small, large, size, goal, kind, limit=None):
    """A figure at twice the size against the same figure at `size`: at most `goal` times."""
    growth = large / small if small and large else None
    row(name, large, None, limit, f"{growth:.2f}x {size}" if growth else "-", f"<= {goal}x {size} ({kind})",
        growth is not None and growth <= goal)


def settings_rows(r, instructions, row):
    small, large = instructions.get("settings/4000"), instructions.get("settings/8000")
    growth_row(row, "settings file load 8,000 channels (instructions)", small, large, "4,000", SETTINGS_GROWTH_GOAL,
               "linear", limit=small)
    ours, floor = ms(r.get("settings/8000/ours")), ms(r.get("settings/8000/floor"))
    fuller = ms(r.get("settings/8000/fuller_floor"))
    row("settings file load 8,000 channels (ms; raw: read, cut, looked up)", ours, None, floor,
        f"{times(ours, floor, 'floor')}, {times(ours, fuller, 'fuller floor')}", "none", None)
    ours, fuller = instructions.get("settings/8000"), instructions.get("settings_fuller_floor/8000")
    row("settings file load 8,000 channels vs fuller floor: channels made, values converted (instructions)", ours,
        None, fuller, times(ours, fuller, "fuller floor"), f"<= {SETTINGS_FULLER_FLOOR_GOAL}x fuller floor",
        ours is not None and fuller is not None and ours <= SETTINGS_FULLER_FLOOR_GOAL * fuller)


def data_file_rows(r, counted, row):
    """The goals are on instructions, and for the save also on CPU time: the wall time of a save
    waits for the disk's sync, and that of a load follows the page faults of whatever the
    process freed before; both are shown."""
    def floor_row(figure, ours, floor, goal=True):
        met = ours is not None and floor is not None and ours <= DATA_FILE_FLOOR_GOAL * floor
        row(figure, ours, None, floor, times(ours, floor, "floor"),
            f"<= {DATA_FILE_FLOOR_GOAL}x floor" if goal else "none", met if goal else None)

    def cpu_ms(run):
        return None if run is None else seconds(run, "cpu_time") * 1e3

    for step in ["save", "load"]:
        floor_row(f"data file {step} 1M points, text (instructions)", counted.get(f"data_file/{step}/ours"),
                  counted.get(f"data_file/{step}/floor"))
    save, save_floor = r.get("data_file/save/ours"), r.get("data_file/save/floor")
    floor_row("data file save 1M points, text (CPU ms)", cpu_ms(save), cpu_ms(save_floor))
    floor_row("data file save 1M points, text (wall ms)", ms(save), ms(save_floor), goal=False)
    load, load_floor = r.get("data_file/load/ours"), r.get("data_file/load/floor")
    floor_row("data file load 1M points, text (ms)", ms(load), ms(load_floor), goal=False)
    row("data file load 1M points, text (page faults a load)", counter(load, "faults"), None,
        counter(load_floor, "faults"), "-", "none", None)


# Growth against the peer in the same memory state.
GROWTH_PEER_GOAL = 1.2
# The point counts of the bytes-per-point lines, and the bytes a point may take beyond its
# record and the growth rule (the compact form's allowance is the 9.5 bytes it had at 1M points).
BYTES_POINTS = [900000, 1000000, 1100000]
BYTES_BEYOND_GOALS = {"standard": 1.1, "compact": 0.75}


# Reading and freeing a form description: every insertion and removal tells each owned
# component, so twice the components take about four times the instructions; a notice whose
# own cost grew with the components would show eight times.
FORM_GROWTH_GOAL = 4.6


def form_rows(r, instructions, row):
    small, large = instructions.get("form/2000"), instructions.get("form/4000")
    growth_row(row, "form description read and freed, 4,000 components (instructions)", small, large, "2,000",
               FORM_GROWTH_GOAL, "linear per notice", limit=small)
    row("form description read and freed, 4,000 components (ms)", ms(r.get("form/4000/ours")), None, None, "-",
        "none", None)


# A new user's first start builds the product and the simulator, not the test programs: on the
# same two cores it takes at most this share of the clone's full build's processor time,
# whatever the machine and whatever else runs beside it.
FIRST_START_SHARE = 0.5


def first_start_rows(first_start, row):
    first, full = first_start.get("seconds"), first_start.get("full_build_seconds")
    first_cpu, full_cpu = first_start.get("cpu_seconds"), first_start.get("full_build_cpu_seconds")
    shown = first_start.get("screenshot", False)
    share = first_cpu / full_cpu if first_cpu and full_cpu else None
    row("run.sh first start to screenshot, 2 cores, no ccache (s)", first if first else first_start.get("note"),
        None, full, f"{share:.2f}x full build (CPU)" if share else "-", f"<= {FIRST_START_SHARE}x full build (CPU)",
        share is not None and shown and share <= FIRST_START_SHARE)


# Placing labels one by one from a program: twice the labels take about twice as long; a
# label that moved every level above it would show four times.
ADD_LABELS_GROWTH_GOAL = 2.3


def layout_rows(r, row):
    large, small, growth = pair(r, "layout/add_labels/8000_4000/pair")
    row("AddLabel 8,000 times, levels read (ms)", large, None, small, f"{growth:.2f}x 4,000" if growth else "-",
        f"<= {ADD_LABELS_GROWTH_GOAL}x 4,000 (linear)", growth is not None and growth <= ADD_LABELS_GROWTH_GOAL)


# The layout figures in instructions: a file that makes the labels, and labels and X axes added
# from code, each loaded or added and then painted. Twice the objects take about twice the
# work; a pass over every object for each object would show four times.
LAYOUT_INSTRUCTIONS_GROWTH_GOAL = 2.2


def layout_instruction_rows(counted, row):
    for kind, small_size, large_size, name in [
            ("label-count-file", 8000, 16000, "LabelCount file of 16,000 labels loaded and painted"),
            ("add-from-code", 2000, 4000, "4,000 labels and X axes added from code and painted")]:
        small, large = counted.get(f"{kind}/{small_size}"), counted.get(f"{kind}/{large_size}")
        growth_row(row, f"{name} (instructions)", small, large, f"{small_size:,}", LAYOUT_INSTRUCTIONS_GROWTH_GOAL,
                   "linear", limit=small)


# The first paint of a million points (the kept extremes rebuilt, then the frame) against the
# floor of that frame, in instructions: one tight pass over the points' records plus the paint
# of the same frame without its points.
FIRST_PAINT_FLOOR_GOAL = 2


def first_paint_rows(counted, row):
    ours, floor = counted.get("frame/first_paint"), counted.get("frame/floor")
    row("frame 1M first paint vs tight pass + axes (instructions)", ours, None, floor, times(ours, floor, "floor"),
        f"<= {FIRST_PAINT_FLOOR_GOAL}x floor", ours is not None and floor is not None and ours <= FIRST_PAINT_FLOOR_GOAL * floor)


# A long print holds no more than a page at a time: its peak memory stays within this of a
# one-page print's (MB).
PRINT_PEAK_BEYOND_PAGE_MB = 16


def print_rows(r, row):
    """A one-page print to PDF beside the peer's PDF of the same plot, and a 1,000-page print."""
    page, peer_page, strip = r.get("print/page/ours"), r.get("print/page/peer"), r.get("print/strip/ours")
    kb, peer_kb = counter(page, "pdf_kb"), counter(peer_page, "pdf_kb")
    row("print one page 700 x 400 to PDF, file (KB; peer: its own PDF of the plot)", kb, peer_kb, None,
        times(kb, peer_kb, "peer"), "< 100", kb is not None and kb < 100)
    row("print one page 700 x 400 to PDF (ms)", ms(page), ms(peer_page), None, "-", "none", None)
    row("print 1,000 pages to PDF (ms)", ms(strip), None, None, "-", "none", None)
    mb = counter(strip, "pdf_kb")
    row("print 1,000 pages to PDF, file (MB)", mb / 1024 if mb is not None else None, None, None, "-", "none", None)
    peak, page_peak = counter(strip, "peak_mb"), counter(page, "peak_mb")
    row("print 1,000 pages to PDF, peak memory growth (MB; raw: one page's)", peak, None, page_peak, "-",
        f"<= raw + {PRINT_PEAK_BEYOND_PAGE_MB}",
        peak is not None and page_peak is not None and 0 <= peak <= page_peak + PRINT_PEAK_BEYOND_PAGE_MB)


def main():
    r = medians(sys.argv[1])
    instructions = load(sys.argv[2] if len(sys.argv) > 2 else None, {})
    first_start = load(sys.argv[3] if len(sys.argv) > 3 else None, {})
    counted = load(sys.argv[4] if len(sys.argv) > 4 else None, {})
    rows = []

    def row(figure, ours, peer, raw, ratio, goal, met):
        """met: True or False for a line with a goal, None for a line without one."""
        verdict = "info" if met is None else ("met" if met else "missed")
        rows.append((figure, text(ours), text(peer), text(raw), ratio, goal, verdict))

    def known(*values):
        return all(v is not None for v in values)

    # Ingest: ns per point warm with the instructions per point callgrind counted beside it.
    def ingest_warm(form):
        ours, peer, ratio = pair(r, f"ingest/{form}/warm/pair")
        ours, peer = per_point(ours), per_point(peer)
        raw = ns_per_point(r.get("ingest/warm/raw"))
        # Goals a machine's speed cannot flip: times against the peer in the same run; what a
        # point costs by itself is the instruction count below. The full-feature record is
        # nine times the peer's point, so its time follows the memory traffic of whatever else
        # runs: its goal is the instruction count alone.
        figure = f"ingest {form} warm (ns/point)"
        text = f"{ratio:.2f}x peer" if ratio else "-"
        if form in LEAN_FORMS:
            row(figure, ours, peer, raw, text, "<= 2x peer", ratio is not None and ratio <= 2)
        else:
            row(figure, ours, peer, raw, text, "none", None)

    def ingest_instructions(form):
        ours, peer = instructions.get(form), instructions.get("peer")
        figure = f"ingest {form} (instructions/point)"
        goal = 130 if form in LEAN_FORMS else FULL_FEATURE_INSTRUCTIONS
        row(figure, ours, peer, None, times(ours, peer, "peer"), f"<= {goal}", ours is not None and ours <= goal)

    for form in FORMS:
        ingest_warm(form)
        ingest_instructions(form)
    # Growth, both plots in the same memory state, each beside the floor of the form's records
    # written alone into memory in the same state. Refill: a list cleared after it held as many
    # points grows again (ours keeps its pages for it, the peer's C library its freed block);
    # its floor writes the records into memory they were written into before, and is shown, not
    # a goal: the refill's goal is the peer. Fresh: the first growth in a process that never held
    # points, against the peer and the floor of the records written into fresh memory with the
    # same page advice; that floor is shown, not a goal: each step of the growth rule ends
    # inside a large page, whose small pages fault one by one, where the floor maps its final
    # size at once. The full-feature record is nine times the peer's point, so its own goals are
    # its instructions.
    def growth_row(form, state, title):
        ours, peer, ratio = pair(r, f"ingest/{form}/{state}/pair")
        ours, peer = per_point(ours), per_point(peer)
        floor = ns_per_point(r.get(f"ingest/{form}/{state}/floor"))
        text = f"{ratio:.2f}x peer, {times(ours, floor, 'floor')}" if ratio else "-"
        if form in LEAN_FORMS:
            row(f"ingest {form} {title} (ns/point)", ours, peer, floor, text, f"<= {GROWTH_PEER_GOAL}x peer",
                ratio is not None and ratio <= GROWTH_PEER_GOAL)
        else:
            row(f"ingest {form} {title} (ns/point)", ours, peer, floor, text, "none", None)

    for form in FORMS:
        growth_row(form, "refill", "refill after clear, floor in warm memory")
    for form in FORMS:
        growth_row(form, "growing-fresh", "growing, fresh process")

    # Frames: both plots shown at 1000 x 600, the same data area, no antialiasing. The raw limit
    # is the floor of any frame of the points: one tight pass over their 24-byte records finding
    # each pixel column's extremes, plus our paint of the same frame without its points (the
    # axes and grid).
    # The frames with a goal are pairs of ours and the peer's same frame.
    def frame_raw(size):
        floor_pass, axes = ms(r.get(f"frame/{size}/floor_pass")), ms(r.get(f"frame/{size}/empty/ours"))
        return floor_pass + axes if known(floor_pass, axes) else None

    for figure, name, size, goal in [("frame 1M static (ms)", "1M/static", "1M", 3.0),
                                     ("frame 1M new points (ms)", "1M/new_points", "1M", 2.5),
                                     ("frame 1M first paint (ms)", "1M/first_paint", "1M", 1.0),
                                     ("frame 10k all segments, both (ms)", "10k/segments", "10k", 1.0)]:
        ours, peer, ratio = pair(r, f"frame/{name}/pair")
        wording = f">= {goal:g}x faster" if goal > 1 else "no slower"
        row(figure, ours, peer, frame_raw(size), f"{1 / ratio:.2f}x faster" if ratio else "-", wording,
            ratio is not None and 1 / ratio >= goal)
    sampled = ms(r.get("frame/10k/sampled/peer"))
    for figure, ours in [("frame 10k, ours all segments, peer thinning (ms)", pair(r, "frame/10k/segments/pair")[0]),
                         # Both thinned: a frame of less than a millisecond, most of it the axes, shown.
                         ("frame 10k, ours thinning, peer thinning (ms)", ms(r.get("frame/10k/fast/ours")))]:
        row(figure, ours, sampled, frame_raw("10k"), times(sampled, ours, "faster"), "none", None)
    first_paint_rows(counted, row)

    # What every frame costs besides its points: the 10k frame with no points.
    ours, peer = ms(r.get("frame/10k/empty/ours")), ms(r.get("frame/10k/empty/peer"))
    row("frame 10k axes, no points (ms)", ours, peer, None, times(peer, ours, "faster"), "none", None)

    # One live-chart frame apart from the event loop: what a frame costs, run to run.
    ours, peer = ms(r.get("frame/live16/ours")), ms(r.get("frame/live16/peer"))
    row("frame live 16 x 100k, 167 new points each (ms)", ours, peer, None, times(peer, ours, "faster"), "none",
        None)

    # The live chart with full rings, both plots at 60 frames a second.
    live, peer_live = r.get("live/ours"), r.get("live/peer")
    fps, peer_fps = counter(live, "fps"), counter(peer_live, "fps")
    row("live 16 x 10k/s: frames/s", fps, peer_fps, None, "-", "60 (the limit)",
        fps is not None and round(fps) >= 60)
    core, peer_core = counter(live, "core"), counter(peer_live, "core")
    row("live 16 x 10k/s: cores used", core, peer_core, None, times(core, peer_core, "peer"), "< 0.3",
        core is not None and core < 0.3)
    cpu, peer_cpu = counter(live, "cpu_ms_per_frame"), counter(peer_live, "cpu_ms_per_frame")
    row("live 16 x 10k/s: CPU per frame (ms)", cpu, peer_cpu, None, times(cpu, peer_cpu, "peer"), "<= 0.7x peer",
        known(cpu, peer_cpu) and cpu <= 0.7 * peer_cpu)

    # Bytes per point: the list grown as a program grows it, and the kept extremes; on either
    # side of 1M points, where the growth slack of both plots differs. The record and the growth
    # rule are fixed, so the goal counts what is beyond them (the raw column: the record times
    # the capacity the rule reaches, per point).
    for points in BYTES_POINTS:
        peer_bytes = counter(r.get(f"bytes/peer/{points}"), "peer")
        for form in FORMS:
            run = r.get(f"bytes/{form}/{points}")
            ours, rule = counter(run, "ours"), counter(run, "rule")
            beyond = ours - rule if known(ours, rule) else None
            ratio = f"+{beyond:.2f} beyond rule" if beyond is not None else "-"
            figure = f"bytes/point {form}, {points:,} points"
            if form in BYTES_BEYOND_GOALS:
                goal = BYTES_BEYOND_GOALS[form]
                row(figure, ours, peer_bytes, rule, ratio, f"<= rule + {goal:g}", beyond is not None and beyond <= goal)
            else:
                row(figure, ours, peer_bytes, rule, ratio, "none", None)

    faults = counter(r.get("growth_faults/full_feature"), "faults_per_page")
    row("growing full_feature list: faults per page", faults, None, 1, "-", "none", None)

    # The host's core with the main window's plot: CPU time (the goal) and wall time.
    for device in ["fluorometer", "backscatter", "par"]:
        run, raw_run = r.get(f"host/{device}/ours"), r.get(f"host/{device}/raw")
        for clock, key in [("wall", "real_time"), ("CPU", "cpu_time")]:
            ours, raw = per_second(run, key), per_second(raw_run, key)
            ratio = times(ours, raw, "raw")
            figure = f"host core {device}, {clock} (lines/s)"
            if clock == "CPU":
                row(figure, ours, None, raw, ratio, f">= {HOST_CPU_LINES_PER_SECOND:,}",
                    ours is not None and ours >= HOST_CPU_LINES_PER_SECOND)
            else:
                row(figure, ours, None, raw, ratio, "none", None)

    start = counter(r.get("start/ours"), "ms")
    row("start to painted window (ms)", start, None, None, "-", "none", None)
    first_start_rows(first_start, row)

    settings_rows(r, counted, row)
    data_file_rows(r, counted, row)
    form_rows(r, counted, row)
    layout_rows(r, row)
    layout_instruction_rows(counted, row)

    # The run-time plot editor, from the click on the Properties button to its painted window.
    editor = ms(r.get("editor/open/ours"))
    row("editor open to painted (ms)", editor, None, None, "-", "<= 250", editor is not None and editor <= 250)
    print_rows(r, row)

    header = ("figure", "ours", "peer", "raw limit", "ratio", "goal", "")
    widths = [max(len(str(line[i])) for line in rows + [header]) for i in range(len(header))]
    for line in [header] + rows:
        print("  ".join(str(cell).ljust(widths[i]) if i == 0 else str(cell).rjust(widths[i])
                        for i, cell in enumerate(line)).rstrip())
    print()
    print(VERDICTS)


if __name__ == "__main__":
    main()
