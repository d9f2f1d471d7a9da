#!/usr/bin/env python3
"""Builds the ragdoll kid: its template and its animation clips, from the skeleton and poses below.

    tools/make_kid.py            write assets/Characters/Kid.json and assets/Animations/Kid*.json
    tools/make_kid.py --check    exit 1 when a file differs from what would be written

Every part is a body of its own, a direct child of the kid's root, with its origin at its centre
(its centre of mass). A clip keys the position and rotation of every part, found by turning the
parts about their joints down the skeleton, so the joints' anchors meet in every key and the
clip puts the whole figure back in its pose.
"""
import json
import math
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent / "assets"
LAYER = 12
KEY_RATE = 60  # keys per second: one a frame, so blending between keys keeps the joints together

# name: parent, joint point, centre, collider (shape, radius, height), mass. World units, the kid
# standing with its feet at y = 0, facing +z, +x to its left as seen from behind.
PARTS = {
    "Pelvis": (None, None, (0, 0.115, 0), ("capsule-x", 0.021, 0.07), 0.8),
    "Chest": ("Pelvis", (0, 0.132, 0), (0, 0.168, 0), ("capsule-y", 0.03, 0.075), 0.8),
    "Head": ("Chest", (0, 0.205, 0), (0, 0.236, 0), ("sphere", 0.031, 0), 0.5),
    "UpperArmL": ("Chest", (-0.045, 0.192, 0), (-0.05, 0.165, 0), ("capsule-y", 0.015, 0.058), 0.4),
    "LowerArmL": ("UpperArmL", (-0.05, 0.138, 0), (-0.05, 0.113, 0), ("capsule-y", 0.014, 0.054), 0.35),
    "UpperArmR": ("Chest", (0.045, 0.192, 0), (0.05, 0.165, 0), ("capsule-y", 0.015, 0.058), 0.4),
    "LowerArmR": ("UpperArmR", (0.05, 0.138, 0), (0.05, 0.113, 0), ("capsule-y", 0.014, 0.054), 0.35),
    "UpperLegL": ("Pelvis", (-0.024, 0.1, 0), (-0.024, 0.076, 0), ("capsule-y", 0.017, 0.058), 0.5),
    "LowerLegL": ("UpperLegL", (-0.024, 0.052, 0), (-0.024, 0.027, 0), ("capsule-y", 0.016, 0.054), 0.4),
    "UpperLegR": ("Pelvis", (0.024, 0.1, 0), (0.024, 0.076, 0), ("capsule-y", 0.017, 0.058), 0.5),
    "LowerLegR": ("UpperLegR", (0.024, 0.052, 0), (0.024, 0.027, 0), ("capsule-y", 0.016, 0.054), 0.4),
}
ORDER = list(PARTS)

# The joint of each part to its parent, with limits measured from the standing pose.
JOINTS = {
    "Chest": ("BallSocketJoint", {"axis": [0, 1, 0], "swingAxis": [1, 0, 0], "twistLimit": 10,
                                  "swing1Limit": 25, "swing2Limit": 15}),
    "Head": ("BallSocketJoint", {"axis": [0, 1, 0], "swingAxis": [1, 0, 0], "twistLimit": 40,
                                 "swing1Limit": 35, "swing2Limit": 25}),
    "UpperArmL": ("BallSocketJoint", {"axis": [0, -1, 0], "swingAxis": [1, 0, 0], "twistLimit": 40,
                                      "swing1Limit": 100, "swing2Limit": 80}),
    "UpperArmR": ("BallSocketJoint", {"axis": [0, -1, 0], "swingAxis": [1, 0, 0], "twistLimit": 40,
                                      "swing1Limit": 100, "swing2Limit": 80}),
    "LowerArmL": ("HingeJoint", {"axis": [1, 0, 0], "useLimits": True, "minAngle": -140, "maxAngle": 0}),
    "LowerArmR": ("HingeJoint", {"axis": [1, 0, 0], "useLimits": True, "minAngle": -140, "maxAngle": 0}),
    "UpperLegL": ("BallSocketJoint", {"axis": [0, -1, 0], "swingAxis": [1, 0, 0], "twistLimit": 15,
                                      "swing1Limit": 80, "swing2Limit": 25}),
    "UpperLegR": ("BallSocketJoint", {"axis": [0, -1, 0], "swingAxis": [1, 0, 0], "twistLimit": 15,
                                      "swing1Limit": 80, "swing2Limit": 25}),
    "LowerLegL": ("HingeJoint", {"axis": [1, 0, 0], "useLimits": True, "minAngle": 0, "maxAngle": 140}),
    "LowerLegR": ("HingeJoint", {"axis": [1, 0, 0], "useLimits": True, "minAngle": 0, "maxAngle": 140}),
}


# ---- rotations, as the engine has them: Euler(x, y, z) turns about z, then x, then y ----------

def q_mul(a, b):
    ax, ay, az, aw = a
    bx, by, bz, bw = b
    return (aw * bx + ax * bw + ay * bz - az * by, aw * by - ax * bz + ay * bw + az * bx,
            aw * bz + ax * by - ay * bx + az * bw, aw * bw - ax * bx - ay * by - az * bz)


def q_axis(deg, axis):
    half = math.radians(deg) * 0.5
    s = math.sin(half)
    return (axis[0] * s, axis[1] * s, axis[2] * s, math.cos(half))


def q_euler(x, y, z):
    return q_mul(q_mul(q_axis(y, (0, 1, 0)), q_axis(x, (1, 0, 0))), q_axis(z, (0, 0, 1)))


def q_rotate(q, v):
    p = q_mul(q_mul(q, (v[0], v[1], v[2], 0)), (-q[0], -q[1], -q[2], q[3]))
    return p[:3]


def q_to_euler(q):
    x, y, z, w = q
    sin_x = max(-1.0, min(1.0, 2 * (w * x - y * z)))
    ex = math.degrees(math.asin(sin_x))
    ey = math.degrees(math.atan2(2 * (x * z + w * y), 1 - 2 * (x * x + y * y)))
    ez = math.degrees(math.atan2(2 * (x * y + w * z), 1 - 2 * (x * x + z * z)))
    return [ex, ey, ez]


def add(a, b):
    return tuple(p + q for p, q in zip(a, b))


def sub(a, b):
    return tuple(p - q for p, q in zip(a, b))


# ---- poses: each part's turn (Euler degrees) relative to its parent, and the pelvis's ----------

def pose_parts(turns, lift=0.0):
    """Root-space (position, rotation) of every part. The pelvis is lowered or raised so the lower
    of the feet stands on the ground, then lifted by `lift`."""
    placed = {}
    for name in ORDER:
        parent, joint, centre, _, _ = PARTS[name]
        local = q_euler(*turns.get(name, (0, 0, 0)))
        if parent is None:
            placed[name] = (centre, local)
            continue
        p_pos, p_rot = placed[parent]
        pivot = add(p_pos, q_rotate(p_rot, sub(joint, PARTS[parent][2])))
        rot = q_mul(p_rot, local)
        placed[name] = (add(pivot, q_rotate(rot, sub(centre, joint))), rot)
    feet = []
    for name in ("LowerLegL", "LowerLegR"):
        pos, rot = placed[name]
        feet.append(add(pos, q_rotate(rot, (0, -PARTS[name][3][2] * 0.5, 0)))[1])
    shift = (0, lift - min(feet), 0)
    return {name: (add(pos, shift), rot) for name, (pos, rot) in placed.items()}


def idle(t):
    breath = math.sin(2 * math.pi * t / 2.0)
    return {"Chest": (2 * breath, 0, 0), "Head": (-2 * breath, 0, 0),
            "UpperArmL": (3 * breath, 0, -4 * (1 - math.cos(2 * math.pi * t / 2.0)) * 0.5),
            "UpperArmR": (-3 * breath, 0, 4 * (1 - math.cos(2 * math.pi * t / 2.0)) * 0.5)}, 0.0


RUN_CYCLE = 0.44


def run(t):
    phase = 2 * math.pi * t / RUN_CYCLE
    swing = math.sin(phase)
    lean = 10

    # Legs swing opposite each other; a knee bends most as its leg swings through, forwards. A
    # shin or forearm stays short of level (85 degrees from hanging), where the clips' Euler
    # angles would lose their way between keys.
    def knee(s, c, hip):
        return min(20 + 60 * max(0.0, c) + 15 * max(0.0, -s), 85 - hip)

    def elbow(shoulder):
        return max(-80.0, -85 - (shoulder + lean))

    turns = {
        "Pelvis": (0, 6 * swing, 0),
        "Chest": (lean, -10 * swing, 0),
        "Head": (-8, 4 * swing, 0),
        "UpperLegL": (-40 * swing, 0, 0),
        "UpperLegR": (40 * swing, 0, 0),
        "LowerLegL": (knee(swing, math.cos(phase), -40 * swing), 0, 0),
        "LowerLegR": (knee(-swing, -math.cos(phase), 40 * swing), 0, 0),
        "UpperArmL": (45 * swing, 0, -8),
        "UpperArmR": (-45 * swing, 0, 8),
        "LowerArmL": (elbow(45 * swing), 0, 0),
        "LowerArmR": (elbow(-45 * swing), 0, 0),
    }
    return turns, 0.006 * abs(math.cos(phase))


WIN_CYCLE = 0.6


def win(t):
    hop = math.sin(math.pi * (t % WIN_CYCLE) / WIN_CYCLE)
    wave = math.sin(2 * math.pi * t / WIN_CYCLE)
    bend = 35 * (1 - hop)
    turns = {
        "Chest": (-6 * hop, 0, 0),
        "Head": (-10 * hop, 0, 0),
        "UpperArmL": (0, 0, -150 - 10 * wave),
        "UpperArmR": (0, 0, 150 - 10 * wave),
        "LowerArmL": (-20, 0, 0),
        "LowerArmR": (-20, 0, 0),
        "UpperLegL": (-bend, 0, 0),
        "UpperLegR": (-bend, 0, 0),
        "LowerLegL": (2 * bend, 0, 0),
        "LowerLegR": (2 * bend, 0, 0),
    }
    return turns, 0.035 * hop


def r6(v):
    return [round(x, 6) + 0.0 for x in v]


def clip(pose, length, rate=KEY_RATE):
    keys = {name: ([], []) for name in ORDER}
    count = round(length * rate)
    for i in range(count + 1):
        t = length * i / count
        turns, lift = pose(t)
        for name, (pos, rot) in pose_parts(turns, lift).items():
            positions, rotations = keys[name]
            euler = q_to_euler(rot)
            if rotations:  # each angle continues from the last key, so no key turns the long way round
                euler = [e + 360 * round((p - e) / 360) for e, p in zip(euler, rotations[-1]["v"])]
            positions.append({"t": round(t, 6), "v": r6(pos)})
            rotations.append({"t": round(t, 6), "v": r6(euler)})
    curves = []
    for name in ORDER:
        positions, rotations = keys[name]
        curves.append({"path": name, "property": "localPosition", "keys": positions})
        curves.append({"path": name, "property": "localRotation", "keys": rotations})
    return {"length": length, "loop": True, "curves": curves}


def joint_gap(pose):
    """The widest distance between a joint's two anchors in a pose of (position, rotation) per part."""
    widest = 0.0
    for name in ORDER:
        parent, joint, centre = PARTS[name][:3]
        if not parent:
            continue
        here = add(pose[name][0], q_rotate(pose[name][1], sub(joint, centre)))
        there = add(pose[parent][0], q_rotate(pose[parent][1], sub(joint, PARTS[parent][2])))
        widest = max(widest, math.dist(here, there))
    return widest


def check_between_keys(name, data):
    """The engine blends keys linearly, Euler angles included: halfway between two keys the
    figure must still hold together."""
    curves = {(c["path"], c["property"]): c["keys"] for c in data["curves"]}
    count = len(curves[(ORDER[0], "localPosition")])
    for i in range(count - 1):
        pose = {}
        for part in ORDER:
            a, b = curves[(part, "localPosition")][i]["v"], curves[(part, "localPosition")][i + 1]["v"]
            ra, rb = curves[(part, "localRotation")][i]["v"], curves[(part, "localRotation")][i + 1]["v"]
            pose[part] = (tuple((p + q) / 2 for p, q in zip(a, b)), q_euler(*[(p + q) / 2 for p, q in zip(ra, rb)]))
        gap = joint_gap(pose)
        if gap > 0.0005:
            sys.exit(f"{name}: between keys {i} and {i + 1} a joint opens {gap * 1000:.2f} mm")
    return data


def kid_template():
    rest = pose_parts(*idle(0))
    children = []
    for name in ORDER:
        parent, joint, centre, (shape, radius, height), mass = PARTS[name]
        pos, rot = rest[name]
        components = []
        if shape == "sphere":
            components.append({"type": "SphereCollider", "radius": radius})
            mesh = {"name": "Mesh", "layer": LAYER, "scale": r6([radius * 2] * 3),
                    "components": [{"type": "MeshRenderer", "mesh": "Sphere", "materials": ["KidDefault"]}]}
        else:
            along_x = shape == "capsule-x"
            components.append({"type": "CapsuleCollider", "radius": radius, "height": height,
                               "direction": 0 if along_x else 1})
            mesh = {"name": "Mesh", "layer": LAYER, "scale": r6([radius * 2, height * 0.5, radius * 2]),
                    "components": [{"type": "MeshRenderer", "mesh": "Capsule", "materials": ["KidDefault"]}]}
            if along_x:
                mesh["rotation"] = [0, 0, 90]
        components.append({"type": "Rigidbody", "mass": mass, "isKinematic": True, "drag": 0.3,
                           "angularDrag": 3})
        if parent:
            kind, fields = JOINTS[name]
            joint_fields = {"type": kind, "connectedBody": {"ref": parent},
                            "anchor": r6(sub(joint, centre)), **fields}
            components.append(joint_fields)
        children.append({"name": name, "layer": LAYER, "position": r6(pos), "rotation": r6(q_to_euler(rot)),
                         "components": components, "children": [mesh]})
    children.append({"name": "Collider", "layer": LAYER, "position": [0, 0.135, 0],
                     "components": [{"type": "CapsuleCollider", "isTrigger": True, "radius": 0.055,
                                     "height": 0.27, "direction": 1},
                                    {"type": "ProtectBallCollider"}]})
    return {
        "name": "Kid",
        "layer": LAYER,
        "position": [0, -0.07, 0],
        "note": "made by tools/make_kid.py; the anchor rides 0.07 above the track, so the feet stand on it",
        "components": [
            {"type": "CocukAdamGameplayType", "ForwardForce": 15, "Animator": {"ref": ""},
             "Bodies": [{"ref": name} for name in ORDER], "CocukAdamCollider": {"ref": "Collider"},
             "MeshRenderer": [{"ref": name + "/Mesh"} for name in ORDER],
             "DefaultMaterial": "KidDefault", "FeverStoppingMeshRenderer": "KidFever",
             "note": {"ForwardForce": "one step of 15 on each part carries the kid on at about its running speed as it falls"}},
            {"type": "Animator", "controller": "Animations/KidController"},
        ],
        "children": children,
    }


CONTROLLER = {
    "defaultState": "Idle",
    "states": [
        {"name": "Idle", "clip": "Animations/KidIdle"},
        {"name": "Run", "clip": "Animations/KidRun"},
        {"name": "Win", "clip": "Animations/KidWin"},
    ],
    "triggers": [
        {"name": "StartIdle", "state": "Idle"},
        {"name": "StartRunning", "state": "Run"},
        {"name": "StartWin", "state": "Win"},
    ],
}


def outputs():
    return {
        ROOT / "Characters" / "Kid.json": kid_template(),
        ROOT / "Animations" / "KidController.json": CONTROLLER,
        ROOT / "Animations" / "KidIdle.json": check_between_keys("KidIdle", clip(idle, 2.0, rate=15)),
        ROOT / "Animations" / "KidRun.json": check_between_keys("KidRun", clip(run, RUN_CYCLE)),
        ROOT / "Animations" / "KidWin.json": check_between_keys("KidWin", clip(win, WIN_CYCLE)),
    }


def dump(data):
    """JSON text with one key, one component or one curve header per line."""
    def compact(value):
        return json.dumps(value, separators=(", ", ": "))

    def write(value, indent):
        pad = "  " * indent
        if isinstance(value, dict) and len(compact(value)) > 100:
            items = [f'{pad}  "{k}": {write(v, indent + 1).lstrip()}' for k, v in value.items()]
            return pad + "{\n" + ",\n".join(items) + "\n" + pad + "}"
        if isinstance(value, list) and len(compact(value)) > 100:
            return pad + "[\n" + ",\n".join(write(v, indent + 1) for v in value) + "\n" + pad + "]"
        return pad + compact(value)

    return write(data, 0) + "\n"


def main():
    check = "--check" in sys.argv[1:]
    stale = []
    for path, data in outputs().items():
        text = dump(data)
        if check:
            if not path.exists() or path.read_text() != text:
                stale.append(path)
        else:
            path.write_text(text)
    for path in stale:
        print(f"{path} differs from what tools/make_kid.py writes", file=sys.stderr)
    return 1 if stale else 0


if __name__ == "__main__":
    sys.exit(main())
