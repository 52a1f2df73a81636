"""Small helpers for writing scene and template JSON (assets/levels, assets/templates).

Scene files are plain JSON (docs/level-format.md); these functions only keep the level and
template generators short and consistent. Run generators from the repository root."""
import json
import os


def obj(name, pos=None, rot=None, scale=None, comps=None, children=None, **kw):
    o = {"name": name}
    if pos is not None:
        o["position"] = [round(v, 4) for v in pos]
    if rot is not None:
        o["rotation"] = [round(v, 4) for v in rot]
    if scale is not None:
        o["scale"] = scale if isinstance(scale, (int, float)) else [round(v, 4) for v in scale]
    if comps:
        o["components"] = comps
    if children:
        o["children"] = children
    o.update(kw)
    return o


def comp(type_name, enabled=None, **fields):
    c = {"type": type_name}
    if enabled is not None:
        c["enabled"] = enabled
    if fields:
        c["fields"] = fields
    return c


def mr(mesh, mat, **f):
    """A mesh renderer with one or more named materials (assets/materials.json)."""
    fields = {"mesh": mesh, "materials": mat if isinstance(mat, list) else [mat]}
    fields.update(f)
    return {"type": "MeshRenderer", "fields": fields}


def instance(template, name=None, pos=None, rot=None, scale=None, **kw):
    o = {"template": template}
    if name is not None:
        o["name"] = name
    if pos is not None:
        o["position"] = [round(v, 4) for v in pos]
    if rot is not None:
        o["rotation"] = [round(v, 4) for v in rot]
    if scale is not None:
        o["scale"] = scale
    o.update(kw)
    return o


def write(path, data, comment=None):
    if comment:
        data = dict({"//": comment}, **data)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")
