#!/usr/bin/env python3
"""Measures the difficulty curve: the strong bot (--bot, skill 1) and the weak bot
(--bot-skill 0.3) play every level of the build list (assets/levels/"Level N.json") over five
seeds, headless, one process per run, several at a time. Writes docs/levels.md (a table per level:
wins, mean/min/max win time) and docs/levels.png (the win times per level for both bots, losses
marked). Run from the repository root after building:

    python3 tools/measure_levels.py                    # build/dev, seeds 1-5, every level
    python3 tools/measure_levels.py --levels 1-8 --no-write   # print the table only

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
LEVELS = ROOT / "assets" / "levels"
LEVEL_FILE = re.compile(r"^Level (\d+)\.json$")
RESULT = re.compile(r"^result: (won|lost) level (\d+) in ([0-9.]+) s|^result: unfinished level (\d+) after ([0-9.]+) s")
# The save a first-time player has once the start-up statistics question is answered no.
ANSWERED_SAVE = {"qzTarnwickAnalytics": {"type": "int", "value": 0}}

STRONG = 1.0
WEAK = 0.3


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
    numbers = [int(m.group(1)) for f in LEVELS.iterdir() if (m := LEVEL_FILE.match(f.name))]
    return sorted(numbers)


def parse_range(text):
    """'1-5' or '3' or '1,4,7-9' as a sorted list of numbers."""
    out = set()
    for part in text.split(","):
        a, _, b = part.partition("-")
        out.update(range(int(a), int(b or a) + 1))
    return sorted(out)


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
    env = dict(os.environ, RAGDOLL_RAILS_ASSETS=str(ROOT / "assets"))
    proc = subprocess.run(cmd, capture_output=True, text=True, env=env)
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
    shutil.rmtree(save, ignore_errors=True)
    return run


def summary(runs):
    """wins, number of runs, win times."""
    wins = [r.seconds for r in runs if r.outcome == "won"]
    return len(wins), len(runs), wins


def fmt_times(times):
    if not times:
        return "-", "-", "-"
    return f"{statistics.mean(times):.1f}", f"{min(times):.1f}", f"{max(times):.1f}"


def others(runs):
    """The runs not won, as 'lost 2 (41.3 s), unfinished 4'."""
    parts = []
    for r in runs:
        if r.outcome == "won":
            continue
        if r.outcome == "failed":
            parts.append(f"seed {r.seed} failed ({r.detail})")
        else:
            parts.append(f"{r.outcome} seed {r.seed} ({r.seconds:.1f} s)")
    return ", ".join(parts)


def level_titles():
    """Each level's title, from the note its generator writes at the top of the scene
    ("Level 3: the fortress. Made by ...")."""
    titles = {}
    for n in build_list():
        try:
            with open(LEVELS / f"Level {n}.json") as f:
                note = json.load(f).get("//", "")
        except (OSError, ValueError):
            note = ""
        m = re.match(r"Level \d+: (.*?)\.? Made by", note)
        titles[n] = m.group(1) if m else ""
    return titles


def table(levels, results, seeds):
    titles = level_titles()
    n = len(seeds)
    rows = ["| Level | Title | Strong: won | mean | min | max | Weak: won | mean | min | max | Weak: not won |",
            "|---:|---|---:|---:|---:|---:|---:|---:|---:|---:|---|"]
    for level in levels:
        sw, sn, st = summary(results[(level, STRONG)])
        ww, wn, wt = summary(results[(level, WEAK)])
        s_mean, s_min, s_max = fmt_times(st)
        w_mean, w_min, w_max = fmt_times(wt)
        strong_note = others(results[(level, STRONG)])
        note = others(results[(level, WEAK)])
        if strong_note:
            note = f"{note}; strong bot: {strong_note}" if note else f"strong bot: {strong_note}"
        rows.append(f"| {level} | {titles.get(level, '')} | {sw}/{sn} | {s_mean} | {s_min} | {s_max} | "
                    f"{ww}/{wn} | {w_mean} | {w_min} | {w_max} | {note} |")
    return "\n".join(rows)


def raw_table(levels, results, seeds):
    head = "| Level | Bot | " + " | ".join(f"seed {s}" for s in seeds) + " |"
    rows = [head, "|---:|---|" + "---:|" * len(seeds)]
    for level in levels:
        for skill, name in ((STRONG, "strong"), (WEAK, "weak")):
            cells = []
            for r in sorted(results[(level, skill)], key=lambda r: r.seed):
                cells.append(f"{r.seconds:.1f}" if r.outcome == "won" else f"{r.outcome} {r.seconds:.1f}" if r.outcome != "failed" else "failed")
            rows.append(f"| {level} | {name} | " + " | ".join(cells) + " |")
    return "\n".join(rows)


def plotting():
    """matplotlib's pyplot drawing to files, or exit saying what to install."""
    try:
        import matplotlib
        matplotlib.use("Agg")
        import matplotlib.pyplot as plt
    except ImportError:
        sys.exit(f"measure_levels: the plot needs matplotlib, which {sys.executable} does not find: scripts/setup-deps installs python3-matplotlib for the system python3 (/usr/bin/python3)")
    return plt


def plot(levels, results, path):
    plt = plotting()

    fig, ax = plt.subplots(figsize=(max(8, 0.42 * len(levels) + 3), 5), dpi=110)
    ax.axhspan(45, 90, color="#e8f0e0", zorder=0, label="target for later levels (45-90 s)")
    ax.axhline(30, color="#9ab", linestyle=":", linewidth=1, zorder=0, label="first win within 30 s")
    style = {STRONG: ("#1f5fa8", -0.15, "strong bot (skill 1)"), WEAK: ("#d9822b", 0.15, f"weak bot (skill {WEAK:g})")}
    top = 0
    for skill, (colour, dx, label) in style.items():
        xs, ys, means = [], [], []
        lx, ly = [], []
        for level in levels:
            runs = results[(level, skill)]
            wins = [r.seconds for r in runs if r.outcome == "won"]
            xs += [level + dx] * len(wins)
            ys += wins
            means.append((level + dx, statistics.mean(wins)) if wins else None)
            for r in runs:
                if r.outcome != "won":
                    lx.append(level + dx)
                    ly.append(r.seconds if r.outcome in ("lost", "unfinished") else 0)
            top = max([top, *wins, *ly])
        ax.scatter(xs, ys, s=22, color=colour, alpha=0.75, label=f"{label}: win time per seed", zorder=3)
        pts = [m for m in means if m]
        if pts:
            ax.plot([p[0] for p in pts], [p[1] for p in pts], color=colour, linewidth=1.4, zorder=2,
                    label=f"{label}: mean win time")
        if lx:
            ax.scatter(lx, ly, s=46, marker="x", color="#c0262d" if skill == WEAK else "#6a1b9a", linewidths=1.8,
                       zorder=4, label=f"{label}: not won (at the time it ended)")
    ax.set_xticks(levels)
    ax.set_xlim(min(levels) - 0.7, max(levels) + 0.7)
    ax.set_ylim(0, max(100, top * 1.08))
    ax.set_xlabel("level")
    ax.set_ylabel("seconds")
    ax.set_title("Win times per level, seeds " + ", ".join(str(s) for s in sorted({r.seed for rs in results.values() for r in rs})))
    ax.grid(axis="y", color="#ddd", linewidth=0.6)
    ax.legend(fontsize=7.5, loc="upper left", framealpha=0.9)
    fig.tight_layout()
    fig.savefig(path)
    plt.close(fig)


def build_figures(game):
    """What the doc says of the build and the machine."""
    cache = game.parent / "CMakeCache.txt"
    build_type = ""
    if cache.exists():
        m = re.search(r"^CMAKE_BUILD_TYPE:\w+=(\w*)$", cache.read_text(), re.M)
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


def write_doc(path, levels, results, seeds, args, command, wall_seconds, game):
    build_type, commit = build_figures(game)
    missing = [n for n in range(1, max(levels) + 1) if n not in levels]
    strong_all = all(r.outcome == "won" for l in levels for r in results[(l, STRONG)])
    weak_lost = [l for l in levels if any(r.outcome != "won" for r in results[(l, WEAK)])]
    weak_first = [l for l in levels if l <= 5]
    weak_wins_first = all(r.outcome == "won" for l in weak_first for r in results[(l, WEAK)])
    rel_game = os.path.relpath(game, ROOT)
    verdict = ("the strong bot won every run" if strong_all else "the strong bot did not win every run (see the table)") + "; "
    if not weak_lost:
        verdict += "the weak bot won every run too."
    else:
        verdict += ("the weak bot won every run of levels 1-5" if weak_wins_first else "the weak bot did not win every run of levels 1-5")
        verdict += f" and lost at least one seed of level{'s' if len(weak_lost) > 1 else ''} " + ", ".join(str(l) for l in weak_lost) + "."
    text = f"""# The difficulty curve

The strong bot (`--bot`, skill 1) and the weak bot (`--bot-skill {WEAK:g}`: later reactions, a wider
aim spread, slower target switching, as a beginner plays) played every level of the build list,
seeds {seeds[0]}-{seeds[-1]}, headless, {args.seconds} s of game time at most per run. A run is won or lost
as the game's result line says; "unfinished" is a run still playing when the time ran out.

![Win times per level](levels.png)

## Per level

Times are the game's seconds from the level's start to its result (win times only in mean, min
and max).

{table(levels, results, seeds)}

In short: {verdict}{(" Levels " + ", ".join(str(n) for n in missing) + " are not in this build and were not measured.") if missing else ""}

## Every run

{raw_table(levels, results, seeds)}

## How it was measured

    {command}

- Levels: {len(levels)} ("Level {levels[0]}" to "Level {levels[-1]}" of assets/levels), seeds {", ".join(map(str, seeds))}, both bots:
  {len(levels) * len(seeds) * 2} runs, each `{rel_game} --headless --bot [--bot-skill {WEAK:g}] --level N --seed S
  --seconds {args.seconds} --save-dir D`, from a fresh save in which the start-up question is answered (the
  profile of the end-to-end tests).
- Build: {rel_game} ({build_type or "unknown build type"}), commit {commit or "unknown"}.
- Machine: {cpu_model() or "unknown CPU"}, `nproc` {nproc()}, {args.jobs} runs at a time; the whole
  measurement took {wall_seconds:.0f} s of wall time (the figures above are game time, not wall time).
- Runs are reproducible: the physics step is fixed, the random numbers are seeded, and the weak
  bot draws from a generator of its own seeded from `--seed`, so the same build gives the same
  figures each time it is measured.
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


def main():
    default_jobs = max(1, (os.cpu_count() or 2) // 2)
    p = argparse.ArgumentParser(description=__doc__.split("\n\n")[0], formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("--game", default="build/dev/ragdoll-rails", help="the game binary (default build/dev/ragdoll-rails)")
    p.add_argument("--levels", help="levels to play, e.g. 1-8 (default: the whole build list)")
    p.add_argument("--seeds", default="1-5", help="seeds (default 1-5)")
    p.add_argument("--seconds", type=int, default=300, help="game seconds per run at most (default 300)")
    p.add_argument("--jobs", type=int, default=default_jobs, help=f"runs at a time (default half the cores: {default_jobs})")
    p.add_argument("--doc", default="docs/levels.md", help="the table's file (default docs/levels.md)")
    p.add_argument("--plot", default="docs/levels.png", help="the plot's file (default docs/levels.png)")
    p.add_argument("--no-write", action="store_true", help="print the table only; write neither file")
    p.add_argument("--weak-only", action="store_true", help="play the weak bot only (implies --no-write)")
    args = p.parse_args()

    game = (ROOT / args.game) if not os.path.isabs(args.game) else Path(args.game)
    if not game.exists():
        sys.exit(f"measure_levels: no game binary at {game}: build first (cmake --preset dev && cmake --build --preset dev)")
    available = build_list()
    if not available:
        sys.exit(f"measure_levels: no levels in {LEVELS}")
    levels = [n for n in parse_range(args.levels) if n in available] if args.levels else available
    if args.levels:
        absent = [n for n in parse_range(args.levels) if n not in available]
        if absent:
            print(f"measure_levels: not in the build list, skipped: {absent}", file=sys.stderr)
    seeds = parse_range(args.seeds)
    if not (args.no_write or args.weak_only):
        plotting()  # before the runs, not after minutes of them
    skills = [WEAK] if args.weak_only else [STRONG, WEAK]
    no_write = args.no_write or args.weak_only

    runs = [Run(level, skill, seed) for level in levels for skill in skills for seed in seeds]
    # The longest first (later levels, the weak bot), so that the pool ends together.
    runs.sort(key=lambda r: (-r.level, r.skill))
    start = time.monotonic()  # the tool's own wall time, reported in the doc; not game time
    results = {(level, skill): [] for level in levels for skill in (STRONG, WEAK)}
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
    print(table(levels, results, seeds))
    print(f"{len(runs)} runs in {wall:.0f} s wall, {args.jobs} at a time")
    if no_write:
        return
    command = "python3 tools/measure_levels.py" + "".join(
        f" {flag} {value}" for flag, value in (("--game", args.game if args.game != "build/dev/ragdoll-rails" else None),
                                             ("--levels", args.levels), ("--seeds", args.seeds if args.seeds != "1-5" else None),
                                             ("--seconds", args.seconds if args.seconds != 300 else None),
                                             ("--jobs", args.jobs)) if value is not None)
    write_doc(ROOT / args.doc, levels, results, seeds, args, command, wall, game)
    plot(levels, results, ROOT / args.plot)
    print(f"wrote {args.doc} and {args.plot}")
    failed = [r for rs in results.values() for r in rs if r.outcome == "failed"]
    if failed:
        sys.exit(f"measure_levels: {len(failed)} runs ended without a result line")


if __name__ == "__main__":
    main()
