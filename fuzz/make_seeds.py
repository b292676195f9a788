#!/usr/bin/env python3
"""Writes the fuzzers' first inputs from a packed sample: make_seeds.py SAMPLE_FOLDER SEED_FOLDER.

Each fuzzer reads a byte or two of choices before its content, so each seed carries those in front.
"""
import json
import shutil
import struct
import sys
from pathlib import Path


def write(folder, name, content):
    folder.mkdir(parents=True, exist_ok=True)
    (folder / name).write_bytes(content)


def tables(sample, seeds):
    # A load mode, then the table's name on a line of its own.
    for path in sorted((sample / "SvrDesc").glob("*.bin")):
        for mode in (0, 3):
            write(seeds / "table_file", f"{mode}-{path.stem}", bytes([mode]) + path.stem.encode() + b"\n" + path.read_bytes())


def grids(sample, seeds):
    for path in sorted((sample / "MapGridFile").iterdir()):
        write(seeds / "grid_file", path.name, path.read_bytes())


def records(sample, seeds):
    # Bit 0 asks for JSON; the rest picks the record: 0 a battle record, 2 a simulator request.
    for path in sorted((sample / "records").glob("*.json")):
        write(seeds / "record", f"battle-{path.stem}", bytes([1]) + path.read_bytes())
    for path in sorted((sample / "requests").glob("*.json")):
        write(seeds / "record", f"request-{path.stem}", bytes([5]) + path.read_bytes())


def battle_inputs(seeds):
    # Frame step, input code (an index into the fuzzer's list, doubled, plus 1 for JSON), length, payload.
    def entry(step, index, payload):
        text = json.dumps(payload).encode()
        return bytes([step, index * 2 + 1]) + struct.pack(">H", len(text)) + text

    gm = lambda line: entry(2, 6, {"cmdstr": line})
    write(seeds / "battle_input", "automatic", entry(0, 0, {"bAuto": True}))
    write(seeds / "battle_input", "console",
          gm("nocd 1") + gm("addbuff 1 2500 1") + gm("KillHero 7") + gm("printprop 1") + gm("KillAllMonster"))
    write(seeds / "battle_input", "cast",
          entry(15, 3, {"casterId": 1, "spellId": 101006, "spellLv": 1}) + entry(1, 1, {"casterId": 1, "spellId": 101006, "spellLv": 1}))
    write(seeds / "battle_input", "skip", entry(10, 12, {}))


def chaos(seeds):
    # How many effect rows (low four bits) and buff rows (high four) to rewrite, then their choices.
    write(seeds / "chaos_battle", "effects", bytes([0x04]) + bytes(range(1, 120)))
    write(seeds / "chaos_battle", "effects-and-buffs", bytes([0x22]) + bytes(range(200, 0, -1)))


def sessions(seeds):
    # The first byte's low bit asks for encryption. Then each read takes a byte for its size, less one, and that many
    # bytes of what the server sends: here whole frames of a payload length, a type, a sequence number and "ping".
    frame = struct.pack("<HHI", 4, 1, 0) + b"ping"
    read = bytes([len(frame) - 1]) + frame
    write(seeds / "session_stream", "plain", bytes([0]) + read * 3)
    write(seeds / "session_stream", "encrypted", bytes([1]) + read)


def maps(seeds):
    # The first byte's low bit picks the hexagon map's bytes over the tile map's text.
    tiles = {"name": "seed", "tileSize": 1.0, "width": 2, "depth": 2,
             "tiles": [{"nodeIndex": i, "unwalkableFlag": i % 2, "tileInMapIndex": i} for i in range(4)]}
    write(seeds / "map_file", "tiles", bytes([0]) + json.dumps(tiles).encode())
    # Version, id, width, height, world position, cell radius and interval, axis angle; then the cells' records.
    head = struct.pack("<h9i", 1, 7, 2, 2, 0, 0, 0, 1000, 100, 0)
    cells = b"".join(struct.pack("<3hB", x, 0, y, (x + y) % 2) for y in range(2) for x in range(2))
    write(seeds / "map_file", "hexagons", bytes([1]) + head + struct.pack("<i", 4) + cells)


def main(sample, seeds):
    sample, seeds = Path(sample), Path(seeds)
    shutil.rmtree(seeds, ignore_errors=True)
    tables(sample, seeds)
    grids(sample, seeds)
    records(sample, seeds)
    battle_inputs(seeds)
    chaos(seeds)
    sessions(seeds)
    maps(seeds)


if __name__ == "__main__":
    main(*sys.argv[1:])
