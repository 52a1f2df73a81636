#!/usr/bin/python3
"""Measures the difficulty curve: the strong bot (--bot, skill 1) and the weak bot
(--bot-skill 0.3) play every level of the build list (assets/levels/"Level N.json") over five
seeds, headless, one process per run, several at a time (at most 6 unless --jobs says more).
Writes docs/levels.md (a table per level: wins, mean/min/max win time, and a summary written
from the figures) and docs/levels.png (the win times per level for both bots, losses marked, and
the wins per level). Run it after building, from anywhere, with Debian's python3:

    /usr/bin/python3 tools/measure_levels.py                    # every level, seeds 1-5
    /usr/bin/python3 tools/measure_levels.py --levels 17-27     # a few levels only
    /usr/bin/python3 tools/measure_levels.py --levels 1-8 --no-write   # print the table only
    /usr/bin/python3 tools/measure_levels.py --bot weak          # the weak bot alone, printed

The plot needs matplotlib, Debian's python3-matplotlib (scripts/setup-deps installs it). It is
installed for /usr/bin/python3: a python3 that comes first on PATH from pyenv or a virtualenv does
not see it, hence /usr/bin/python3 above (and in the first line, for tools/measure_levels.py run
as a program). Without matplotlib the tool stops before playing, saying so; --no-write needs none.

It plays build/release/ragdoll-rails when there is one (else build/dev; --game names another).
Every run starts from the same profile, the one the end-to-end tests use: a fresh save directory
in which the start-up statistics question has been answered, so that each run plays its level
from the same moment whatever an earlier run saved."""
import argparse
import concurrent.futures
import json
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time
from dataclasses import dataclass
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
# The assets the game reads (--assets changes them: another branch's levels, unpacked).
ASSETS = ROOT / "assets"
LEVELS = ASSETS / "levels"
LEVEL_FILE = re.compile(r"^Level (\d+)\.json$")
RESULT = re.compile(r"^result: (won|lost) level (\d+) in ([0-9.]+) s|^result: unfinished level (\d+) after ([0-9.]+) s")
# The save a first-time player has once the start-up statistics question is answered no.
ANSWERED_SAVE = {"qzTarnwickAnalytics": {"type": "int", "value": 0}}
# The machine is often shared: no more runs at a time than this unless --jobs asks.
MOST_JOBS = 6
# The levels a beginner should win, and the win times the campaign aims at.
FIRST_LEVELS = range(1, 6)
FIRST_WIN_WITHIN = 30
LATER_WIN_TIMES = (45, 90)

STRONG = 1.0
WEAK = 0.3
BOTS = ((STRONG, "strong"), (WEAK, "weak"))


@dataclass
class Run:
    level: int
    skill: float
    seed: int
    outcome: str = "failed"  # won, lost, unfinished, or failed (no result line, non-zero exit)
    seconds: float = 0.0
    detail: str = ""


def build_list():
    """The level numbers of the build list, in the order the game sorts them."""
    if not LEVELS.is_dir():
        return []
    numbers = [int(m.group(1)) for f in LEVELS.iterdir() if (m := LEVEL_FILE.match(f.name))]
    return sorted(numbers)


def parse_range(text):
    """'1-5' or '3' or '1,4,7-9' as a sorted list of numbers."""
    out = set()
    for part in text.split(","):
        a, _, b = part.strip().partition("-")
        lo, hi = int(a), int(b or a)
        if lo > hi:
            raise ValueError(f"{part!r} runs backwards")
        out.update(range(lo, hi + 1))
    return sorted(out)


def ranges(numbers):
    """[1, 2, 3, 5, 7, 8] as '1-3, 5, 7-8'."""
    out, numbers = [], sorted(numbers)
    i = 0
    while i < len(numbers):
        j = i
        while j + 1 < len(numbers) and numbers[j + 1] == numbers[j] + 1:
            j += 1
        out.append(str(numbers[i]) if i == j else f"{numbers[i]}-{numbers[j]}")
        i = j + 1
    return ", ".join(out)


def skill_args(skill):
    # Skill 1 is the plain --bot: the runs the end-to-end tests make, with no --bot-skill at all.
    return [] if skill >= 1 else ["--bot-skill", f"{skill:g}"]


def play(game, run, seconds, scratch):
    save = Path(scratch) / f"save-{run.level}-{run.skill:g}-{run.seed}"
    shutil.rmtree(save, ignore_errors=True)
    save.mkdir(parents=True)
    (save / "qzdt.json").write_text(json.dumps(ANSWERED_SAVE) + "\n")
    cmd = [str(game), "--headless", "--bot", *skill_args(run.skill), "--level", str(run.level),
           "--seed", str(run.seed), "--seconds", str(seconds), "--save-dir", str(save)]
    env = dict(os.environ, RAGDOLL_RAILS_ASSETS=str(ASSETS))
    try:
        # A guard against a hung game only: a debug build plays a few times faster than real time.
        proc = subprocess.run(cmd, capture_output=True, text=True, env=env, timeout=60 + 10 * seconds)
    except subprocess.TimeoutExpired:
        run.outcome, run.detail = "failed", f"no result after {60 + 10 * seconds} s of wall time"
        return run
    except OSError as e:
        run.outcome, run.detail = "failed", f"could not start {game}: {e}"
        return run
    finally:
        shutil.rmtree(save, ignore_errors=True)
    lines = [l for l in proc.stdout.splitlines() if l.startswith("result:")]
    last = lines[-1] if lines else ""
    m = RESULT.match(last)
    if proc.returncode != 0 or not m:
        run.outcome = "failed"
        run.detail = f"exit {proc.returncode}: {last or proc.stderr.strip()[-200:]}"
    elif m.group(1):
        run.outcome = m.group(1)
        run.seconds = float(m.group(3))
    else:
        run.outcome = "unfinished"
        run.seconds = float(m.group(5))
    return run


def wins(runs):
    return [r.seconds for r in runs if r.outcome == "won"]


def fmt_times(times):
    if not times:
        return "-", "-", "-"
    return f"{statistics.mean(times):.1f}", f"{min(times):.1f}", f"{max(times):.1f}"


def others(runs):
    """The runs not won, as 'lost seed 2 (41.3 s), unfinished seed 4 (300.0 s)'."""
    parts = []
    for r in runs:
        if r.outcome == "won":
            continue
        if r.outcome == "failed":
            parts.append(f"seed {r.seed} failed ({r.detail})")
        else:
            parts.append(f"{r.outcome} seed {r.seed} ({r.seconds:.1f} s)")
    return ", ".join(parts)


def level_titles(levels):
    """Each level's title, from the note its generator writes at the top of the scene
    ("Level 3: the fortress. Made by ...")."""
    titles = {}
    for n in levels:
        try:
            with open(LEVELS / f"Level {n}.json") as f:
                note = json.load(f).get("//", "")
        except (OSError, ValueError, AttributeError):
            note = ""
        m = re.match(r"Level \d+: (.*?)\.? Made by", note if isinstance(note, str) else "")
        titles[n] = m.group(1).replace("|", "/") if m else ""
    return titles


def table(levels, results):
    titles = level_titles(levels)
    rows = ["| Level | Title | Strong: won | mean | min | max | Weak: won | mean | min | max | Not won |",
            "|---:|---|---:|---:|---:|---:|---:|---:|---:|---:|---|"]
    for level in levels:
        cells = []
        for skill, _ in BOTS:
            runs = results[(level, skill)]
            cells.append(f"{len(wins(runs))}/{len(runs)} | " + " | ".join(fmt_times(wins(runs))))
        notes = []
        for skill, name in BOTS:
            note = others(results[(level, skill)])
            if note:
                notes.append(f"{name} bot: {note}")
        rows.append(f"| {level} | {titles.get(level, '')} | {cells[0]} | {cells[1]} | {'; '.join(notes)} |")
    return "\n".join(rows)


def raw_table(levels, results, seeds, skills=(STRONG, WEAK)):
    head = "| Level | Bot | " + " | ".join(f"seed {s}" for s in seeds) + " |"
    rows = [head, "|---:|---|" + "---:|" * len(seeds)]
    for level in levels:
        for skill, name in BOTS:
            if skill not in skills:
                continue
            cells = []
            for r in sorted(results[(level, skill)], key=lambda r: r.seed):
                if r.outcome == "won":
                    cells.append(f"{r.seconds:.1f}")
                elif r.outcome == "failed":
                    cells.append("failed")
                else:
                    cells.append(f"{r.outcome} {r.seconds:.1f}")
            rows.append(f"| {level} | {name} | " + " | ".join(cells) + " |")
    return "\n".join(rows)


def groups_table(levels, results):
    """The levels in fives (1-5, 6-10, ...): how often each bot won there and how long it took."""
    rows = ["| Levels | Measured | Strong: won | mean win time | Weak: won | mean win time |",
            "|---|---|---:|---:|---:|---:|"]
    for start in range(1, max(levels) + 1, 5):
        group = [l for l in levels if start <= l < start + 5]
        if not group:
            continue
        cells = []
        for skill, _ in BOTS:
            runs = [r for l in group for r in results[(l, skill)]]
            times = wins(runs)
            cells.append(f"{len(times)}/{len(runs)} | {statistics.mean(times):.1f}" if times else f"0/{len(runs)} | -")
        rows.append(f"| {start}-{start + 4} | {ranges(group)} | {cells[0]} | {cells[1]} |")
    return "\n".join(rows)


def plural(n, one, many):
    return one if n == 1 else many


def findings(levels, results):
    """The summary, written from the figures so that a new measurement keeps it true."""
    out = []
    all_runs = {skill: [r for l in levels for r in results[(l, skill)]] for skill, _ in BOTS}

    strong_not = [l for l in levels if len(wins(results[(l, STRONG)])) < len(results[(l, STRONG)])]
    if not strong_not:
        out.append(f"The strong bot won all {len(all_runs[STRONG])} of its runs.")
    else:
        out.append(f"The strong bot won {len(wins(all_runs[STRONG]))} of its {len(all_runs[STRONG])} runs; "
                   f"it did not win every run of {plural(len(strong_not), 'level', 'levels')} {ranges(strong_not)}.")

    first = [l for l in FIRST_LEVELS if l in levels]
    absent = [l for l in FIRST_LEVELS if l not in levels]
    weak_first_not = [l for l in first if len(wins(results[(l, WEAK)])) < len(results[(l, WEAK)])]
    if first:
        which = f"level{'s' if len(first) > 1 else ''} {ranges(first)}"
        if not weak_first_not:
            out.append(f"The weak bot won every run of {which}.")
        else:
            out.append(f"The weak bot did not win every run of {which}: " + ", ".join(
                f"level {l} {len(wins(results[(l, WEAK)]))}/{len(results[(l, WEAK)])}" for l in weak_first_not) + ".")
        if absent:
            out.append(f"(Level{'s' if len(absent) > 1 else ''} {ranges(absent)} of the first five {plural(len(absent), 'was', 'were')} not measured.)")

    later = [l for l in levels if l > FIRST_LEVELS[-1]]
    weak_lost = [l for l in later if len(wins(results[(l, WEAK)])) < len(results[(l, WEAK)])]
    if later:
        if weak_lost:
            lost_runs = sum(len(results[(l, WEAK)]) - len(wins(results[(l, WEAK)])) for l in weak_lost)
            weak_none = [l for l in weak_lost if not wins(results[(l, WEAK)])]
            text = (f"Of the {len(later)} later {plural(len(later), 'level', 'levels')} measured, the weak bot "
                    f"lost runs on {len(weak_lost)}: {plural(len(weak_lost), 'level', 'levels')} {ranges(weak_lost)} "
                    f"({lost_runs} {plural(lost_runs, 'run', 'runs')} in all")
            if weak_none:
                text += f"; it won none on {plural(len(weak_none), 'level', 'levels')} {ranges(weak_none)}"
            out.append(text + ").")
        else:
            out.append(f"The weak bot also won every run of the {len(later)} later "
                       f"{plural(len(later), 'level', 'levels')} measured.")

    strong_means = {l: statistics.mean(wins(results[(l, STRONG)])) for l in levels if wins(results[(l, STRONG)])}
    if 1 in strong_means:
        m = strong_means[1]
        out.append(f"Level 1 takes the strong bot {m:.1f} s, {'within' if m <= FIRST_WIN_WITHIN else 'over'} the "
                   f"{FIRST_WIN_WITHIN} s a first win should take.")
    lo, hi = LATER_WIN_TIMES
    inside = [l for l, m in strong_means.items() if lo <= m <= hi]
    shorter = [l for l, m in strong_means.items() if m < lo and l > 1]
    longer = [l for l, m in strong_means.items() if m > hi]
    parts = []
    if inside:
        parts.append(f"{ranges(inside)} within {lo}-{hi} s")
    if shorter:
        parts.append(f"{ranges(shorter)} shorter")
    if longer:
        parts.append(f"{ranges(longer)} longer")
    if parts:
        out.append("By the strong bot's mean win time, levels " + "; ".join(parts) + ".")
    return " ".join(out)


def plotting():
    """matplotlib's pyplot drawing to files, or exit saying what to install and how to run."""
    try:
        import matplotlib
        matplotlib.use("Agg")
        import matplotlib.pyplot as plt
    except ImportError as e:
        sys.exit(f"measure_levels: the plot needs matplotlib, and {sys.executable} cannot import it ({e}).\n"
                 "  On Debian it is the package python3-matplotlib (scripts/setup-deps installs it, or\n"
                 "  sudo apt-get install python3-matplotlib), which only Debian's own python sees: run\n"
                 "  /usr/bin/python3 tools/measure_levels.py, not a python3 from pyenv or a virtualenv.\n"
                 "  --no-write measures and prints the table without plotting.")
    return plt


def plot(levels, results, seeds, path):
    plt = plotting()

    width = max(10, 0.42 * len(levels) + 5)
    fig, (ax, bars) = plt.subplots(2, 1, figsize=(width, 7), dpi=110, sharex=True,
                                   gridspec_kw={"height_ratios": [3, 1.2]})
    ax.axhspan(*LATER_WIN_TIMES, color="#e8f0e0", zorder=0,
               label=f"target for later levels ({LATER_WIN_TIMES[0]}-{LATER_WIN_TIMES[1]} s)")
    ax.axhline(FIRST_WIN_WITHIN, color="#9ab", linestyle=":", linewidth=1, zorder=0,
               label=f"first win within {FIRST_WIN_WITHIN} s")
    style = {STRONG: ("#1f5fa8", -0.15, "strong bot (skill 1)", "#6a1b9a"),
             WEAK: ("#d9822b", 0.15, f"weak bot (skill {WEAK:g})", "#c0262d")}
    top = 0
    for skill, (colour, dx, label, lost_colour) in style.items():
        xs, ys, means, lx, ly = [], [], [], [], []
        for level in levels:
            runs = results[(level, skill)]
            times = wins(runs)
            xs += [level + dx] * len(times)
            ys += times
            if times:
                means.append((level + dx, statistics.mean(times)))
            for r in runs:
                if r.outcome != "won":
                    lx.append(level + dx)
                    ly.append(r.seconds if r.outcome in ("lost", "unfinished") else 0)
            top = max([top, *times, *ly])
        ax.scatter(xs, ys, s=22, color=colour, alpha=0.75, label=f"{label}: win time per seed", zorder=3)
        if means:
            # Broken where levels are missing from the measurement, so no line crosses a gap.
            run_x, run_y = [means[0][0]], [means[0][1]]
            for (x0, _), (x1, y1) in zip(means, means[1:]):
                if round(x1 - x0) != 1:
                    ax.plot(run_x, run_y, color=colour, linewidth=1.4, zorder=2)
                    run_x, run_y = [], []
                run_x.append(x1)
                run_y.append(y1)
            ax.plot(run_x, run_y, color=colour, linewidth=1.4, zorder=2, label=f"{label}: mean win time")
        if lx:
            ax.scatter(lx, ly, s=46, marker="x", color=lost_colour, linewidths=1.8, zorder=4,
                       label=f"{label}: not won (when it ended)")
        bars.bar([l + dx for l in levels], [len(wins(results[(l, skill)])) for l in levels], width=0.3,
                 color=colour, label=label)
    ax.set_ylim(0, max(100, top * 1.08))
    ax.set_ylabel("seconds")
    ax.set_title(f"Win times per level, seeds {ranges(seeds)}")
    ax.grid(axis="y", color="#ddd", linewidth=0.6)
    # Beside the plots, so that no legend hides a run.
    ax.legend(fontsize=7.5, loc="upper left", bbox_to_anchor=(1.01, 1), framealpha=0.9)
    bars.set_ylim(0, len(seeds) + 0.3)
    bars.set_yticks(range(0, len(seeds) + 1))
    bars.set_ylabel(f"runs won of {len(seeds)}")
    bars.grid(axis="y", color="#ddd", linewidth=0.6)
    bars.legend(fontsize=7.5, loc="upper left", bbox_to_anchor=(1.01, 1), framealpha=0.9)
    bars.set_xticks(levels)
    bars.set_xlim(min(levels) - 0.7, max(levels) + 0.7)
    bars.set_xlabel("level")
    fig.tight_layout()
    fig.savefig(path)
    plt.close(fig)


def build_figures(game):
    """What the doc says of the build: its type and commit."""
    cache = game.parent / "CMakeCache.txt"
    build_type = ""
    if cache.exists():
        m = re.search(r"^CMAKE_BUILD_TYPE:\w+=(\w*)$", cache.read_text(errors="replace"), re.M)
        build_type = m.group(1) if m else ""
    try:
        commit = subprocess.run(["git", "-C", str(ROOT), "rev-parse", "--short=12", "HEAD"],
                                capture_output=True, text=True).stdout.strip()
        # Changes beside the measurement's own output make the commit only part of the story.
        dirty = subprocess.run(["git", "-C", str(ROOT), "status", "--porcelain", "--", ".", ":!docs/levels.md", ":!docs/levels.png"],
                               capture_output=True, text=True).stdout.strip()
        if commit and dirty:
            commit += " with uncommitted changes"
    except OSError:
        commit = ""
    return build_type, commit


def write_doc(path, plot_path, levels, available, results, seeds, args, command, wall_seconds, game):
    build_type, commit = build_figures(game)
    rel_game = os.path.relpath(game, ROOT)
    rel_assets = os.path.relpath(LEVELS, ROOT)
    rel_plot = os.path.relpath(plot_path, Path(path).parent)
    if levels == available:
        which = f"every level of the build list (levels {ranges(levels)})"
    else:
        which = f"levels {ranges(levels)} of the build list (which holds levels {ranges(available)})"
    missing = [n for n in range(1, max(available) + 1) if n not in available]
    missing_note = (f" Level{'s' if len(missing) > 1 else ''} {ranges(missing)} {plural(len(missing), 'is', 'are')} "
                    f"not in the build list yet.") if missing else ""
    text = f"""# The difficulty curve

The strong bot (`--bot`, skill 1) and the weak bot (`--bot-skill {WEAK:g}`: later reactions, a wider
aim spread, slower target switching, as a beginner plays) played {which}, seeds {ranges(seeds)},
headless, {args.seconds} s of game time at most per run.{missing_note} A run is won or lost as the
game's result line says; "unfinished" is a run still playing when the time ran out.

![Win times per level, and the runs each bot won]({rel_plot})

## In short

{findings(levels, results)}

By five levels:

{groups_table(levels, results)}

## Per level

Times are the game's seconds from the level's start to its result (win times only in mean, min
and max).

{table(levels, results)}

## Every run

{raw_table(levels, results, seeds)}

## How it was measured

    {command}

- Levels {ranges(levels)} of {rel_assets}, seeds {ranges(seeds)}, both bots: {len(levels) * len(seeds) * len(BOTS)} runs,
  each `{rel_game} --headless --bot [--bot-skill {WEAK:g}] --level N --seed S --seconds {args.seconds}
  --save-dir D`, from a fresh save in which the start-up question is answered (the profile of the
  end-to-end tests).
- Build: {rel_game} ({build_type or "unknown build type"}), commit {commit or "unknown"}. A debug and a
  release build may differ in the last digits of a time (the compilers' floating point differs).
- Machine: {cpu_model() or "unknown CPU"}, `nproc` {nproc()}, {args.jobs} runs at a time; the whole
  measurement took {wall_seconds:.0f} s of wall time (the figures above are game time, not wall time).
- Runs are reproducible: the physics step is fixed, the random numbers are seeded, and the weak
  bot draws from a generator of its own seeded from `--seed`, so the same build gives the same
  figures each time it is measured.
- The tool and how to run it (Debian's `/usr/bin/python3`, for its python3-matplotlib): see the
  top of tools/measure_levels.py.
"""
    Path(path).write_text(text)


def cpu_model():
    try:
        with open("/proc/cpuinfo") as f:
            for line in f:
                if line.startswith("model name"):
                    return line.split(":", 1)[1].strip()
    except OSError:
        pass
    return ""


def nproc():
    try:
        return subprocess.run(["nproc"], capture_output=True, text=True).stdout.strip()
    except OSError:
        return str(os.cpu_count())


def default_game():
    for rel in ("build/release/ragdoll-rails", "build/dev/ragdoll-rails"):
        if (ROOT / rel).exists():
            return rel
    return "build/release/ragdoll-rails"


def main():
    default_jobs = max(1, min(MOST_JOBS, os.cpu_count() or 1))
    p = argparse.ArgumentParser(description=__doc__.split("\n\n")[0], formatter_class=argparse.RawDescriptionHelpFormatter,
                                epilog="Run it with /usr/bin/python3 (Debian's python3-matplotlib draws the plot).")
    p.add_argument("--game", help="the game binary (default the repository's build/release/ragdoll-rails, else build/dev's)")
    p.add_argument("--assets", help="the assets directory to play (default: the repository's assets)")
    p.add_argument("--levels", help="levels to play, e.g. 1-8 or 1,3,17-20 (default: the whole build list)")
    p.add_argument("--seeds", default="1-5", help="seeds (default 1-5)")
    p.add_argument("--seconds", type=int, default=300, help="game seconds per run at most (default 300)")
    p.add_argument("--jobs", type=int, default=default_jobs, help=f"runs at a time (default {default_jobs})")
    p.add_argument("--doc", help="the table's file (default docs/levels.md of the repository)")
    p.add_argument("--plot", help="the plot's file (default docs/levels.png of the repository)")
    p.add_argument("--no-write", action="store_true", help="print the table only; write neither file")
    p.add_argument("--bot", choices=("both", "strong", "weak"), default="both",
                   help="which bot plays (default both; one alone implies --no-write)")
    args = p.parse_args()

    global ASSETS, LEVELS
    if args.assets:
        ASSETS = Path(args.assets).resolve()
        LEVELS = ASSETS / "levels"
    if args.jobs < 1:
        p.error("--jobs needs at least 1")
    if args.seconds < 1:
        p.error("--seconds needs at least 1")
    try:
        wanted = parse_range(args.levels) if args.levels else None
        seeds = parse_range(args.seeds)
    except ValueError as e:
        p.error(f"a range is a list like 1-5 or 1,3,7-9 ({e})")
    # Paths given are the caller's, from where it stands; the defaults are the repository's.
    game = Path(args.game).resolve() if args.game else ROOT / default_game()
    if not game.exists():
        sys.exit(f"measure_levels: no game binary at {game}: build first (cmake --preset release && cmake --build --preset release)")
    available = build_list()
    if not available:
        sys.exit(f"measure_levels: no levels (\"Level N.json\") in {LEVELS}")
    levels = [n for n in wanted if n in available] if wanted else available
    if wanted:
        absent = [n for n in wanted if n not in available]
        if absent:
            print(f"measure_levels: not in the build list, skipped: levels {ranges(absent)}", file=sys.stderr)
        if not levels:
            sys.exit(f"measure_levels: none of levels {args.levels} is in the build list ({ranges(available)})")
    no_write = args.no_write or args.bot != "both"
    if not no_write:
        plotting()  # before the runs, not after minutes of them
    skills = [skill for skill, name in BOTS if args.bot in ("both", name)]

    runs = [Run(level, skill, seed) for level in levels for skill in skills for seed in seeds]
    # The longest first (later levels, the weak bot), so that the pool ends together.
    runs.sort(key=lambda r: (-r.level, r.skill))
    start = time.monotonic()  # the tool's own wall time, reported in the doc; not game time
    results = {(level, skill): [] for level in levels for skill, _ in BOTS}
    with tempfile.TemporaryDirectory(prefix="measure-levels-") as scratch:
        with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
            futures = [pool.submit(play, game, r, args.seconds, scratch) for r in runs]
            for i, f in enumerate(concurrent.futures.as_completed(futures), 1):
                r = f.result()
                results[(r.level, r.skill)].append(r)
                print(f"[{i}/{len(runs)}] level {r.level} skill {r.skill:g} seed {r.seed}: {r.outcome} {r.seconds:.1f} s {r.detail}",
                      file=sys.stderr, flush=True)
    wall = time.monotonic() - start
    for rs in results.values():
        rs.sort(key=lambda r: r.seed)
    print(table(levels, results) if args.bot == "both" else raw_table(levels, results, seeds, skills))
    print(f"{len(runs)} runs in {wall:.0f} s wall, {args.jobs} at a time")
    failed = [r for rs in results.values() for r in rs if r.outcome == "failed"]
    if not no_write:
        command = "/usr/bin/python3 tools/measure_levels.py" + "".join(
            f" {flag} {value}" for flag, value in (("--game", args.game), ("--assets", args.assets), ("--levels", args.levels),
                                                 ("--seeds", args.seeds if args.seeds != "1-5" else None),
                                                 ("--seconds", args.seconds if args.seconds != 300 else None),
                                                 ("--jobs", args.jobs if args.jobs != default_jobs else None)) if value is not None)
        doc = Path(args.doc).resolve() if args.doc else ROOT / "docs" / "levels.md"
        plot_path = Path(args.plot).resolve() if args.plot else ROOT / "docs" / "levels.png"
        write_doc(doc, plot_path, levels, available, results, seeds, args, command, wall, game)
        plot(levels, results, seeds, plot_path)
        print(f"wrote {doc} and {plot_path}")
    if failed:
        sys.exit(f"measure_levels: {len(failed)} {plural(len(failed), 'run', 'runs')} ended without a result line")


if __name__ == "__main__":
    main()
