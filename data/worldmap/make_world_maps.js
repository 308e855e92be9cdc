#!/usr/bin/env node
// Writes the suite's world maps WMAPSM.RLE (1200 x 720), WMAPMED.RLE
// (3200 x 2000) and WMAPBIG.RLE (9600 x 6000) from the Natural Earth land
// and country outlines of the world-atlas package (TopoJSON, 1:10m).
//
//   node make_world_maps.js ATLAS_FOLDER OUT_FOLDER
//
// The maps are plate carree: pixel column x covers longitudes
// -180 + 360 x / W to -180 + 360 (x + 1) / W, row y (0 = top) latitudes
// 90 - 180 y / H down to 90 - 180 (y + 1) / H. A pixel is land when its
// centre lies inside the land outlines (even-odd rule, so lakes stay water);
// the borders between countries are drawn over the land one pixel wide.
// Output is the suite's run-length picture format (see
// platform/picture_files.h) with a palette of three colours.
'use strict';

const fs = require('fs');
const path = require('path');

const SEA = [150, 190, 230];
const LAND = [232, 222, 184];
const BORDER = [120, 110, 100];
const PALETTE = [SEA, LAND, BORDER];

// Arcs of a topology as arrays of [longitude, latitude] (quantised arcs are
// delta-coded and transformed back).
function decodeArcs(topology) {
  const t = topology.transform;
  return topology.arcs.map((arc) => {
    let x = 0, y = 0;
    return arc.map((p) => {
      if (!t) return [p[0], p[1]];
      x += p[0];
      y += p[1];
      return [x * t.scale[0] + t.translate[0], y * t.scale[1] + t.translate[1]];
    });
  });
}

// Points of a ring given as arc indices (~i is arc i reversed).
function ringPoints(arcs, indices) {
  const out = [];
  for (const i of indices) {
    let a = i >= 0 ? arcs[i] : arcs[~i].slice().reverse();
    if (out.length) a = a.slice(1);
    for (const p of a) out.push(p);
  }
  return out;
}

function polygonsOf(geometry) {
  if (geometry.type === 'Polygon') return [geometry.arcs];
  if (geometry.type === 'MultiPolygon') return geometry.arcs;
  if (geometry.type === 'GeometryCollection') return geometry.geometries.flatMap(polygonsOf);
  return [];
}

// Every ring of the land object as point arrays.
function landRings(topology) {
  const arcs = decodeArcs(topology);
  const rings = [];
  for (const poly of polygonsOf(topology.objects.land)) {
    for (const ring of poly) rings.push(...planeRings(ringPoints(arcs, ring)));
  }
  return rings;
}

// A ring on the sphere as rings of the plane: longitudes are made continuous
// (a step of more than 180 degrees crosses the date line), a ring that then
// goes once round the pole is closed along that pole, and a ring reaching
// past +-180 degrees is repeated shifted by 360 degrees so that both of its
// parts land on the map.
function planeRings(ring) {
  if (ring.length < 3) return [];
  const out = [[ring[0][0], ring[0][1]]];
  for (let i = 1; i < ring.length; ++i) {
    let lon = ring[i][0];
    const prev = out[i - 1][0];
    while (lon - prev > 180) lon -= 360;
    while (lon - prev < -180) lon += 360;
    out.push([lon, ring[i][1]]);
  }
  const turn = out[out.length - 1][0] - out[0][0];
  if (Math.abs(turn) > 180) {
    const meanLat = out.reduce((s, p) => s + p[1], 0) / out.length;
    const pole = meanLat < 0 ? -90 : 90;
    out.push([out[out.length - 1][0], pole], [out[0][0], pole], out[0]);
  }
  let lo = Infinity, hi = -Infinity;
  for (const p of out) { lo = Math.min(lo, p[0]); hi = Math.max(hi, p[0]); }
  const rings = [out];
  if (lo < -180) rings.push(out.map((p) => [p[0] + 360, p[1]]));
  if (hi > 180) rings.push(out.map((p) => [p[0] - 360, p[1]]));
  return rings;
}

// Arcs shared by two different countries: the borders.
function borderLines(topology) {
  const arcs = decodeArcs(topology);
  const owners = new Map();
  topology.objects.countries.geometries.forEach((g, k) => {
    for (const poly of polygonsOf(g)) {
      for (const ring of poly) {
        for (const i of ring) {
          const a = i >= 0 ? i : ~i;
          if (!owners.has(a)) owners.set(a, new Set());
          owners.get(a).add(k);
        }
      }
    }
  });
  const lines = [];
  for (const [a, set] of owners) if (set.size > 1) lines.push(arcs[a]);
  return lines;
}

// Fills the land into idx (one palette index a pixel) by scan lines through
// the pixel centres.
function fillRings(idx, W, H, rings) {
  const rowOf = (lat) => ((90 - lat) * H) / 180 - 0.5;  // fractional row of a latitude
  const colOf = (lon) => ((lon + 180) * W) / 360 - 0.5;
  // Count the crossings of each row first, then store them.
  const counts = new Int32Array(H + 1);
  const forEachCrossing = (visit) => {
    for (const r of rings) {
      for (let i = 0; i + 1 < r.length; ++i) {
        const y1 = rowOf(r[i][1]), y2 = rowOf(r[i + 1][1]);
        if (y1 === y2) continue;
        const lo = Math.min(y1, y2), hi = Math.max(y1, y2);
        // Rows whose centre line y satisfies lo <= y < hi.
        let first = Math.ceil(lo), last = Math.ceil(hi) - 1;
        if (first < 0) first = 0;
        if (last > H - 1) last = H - 1;
        for (let y = first; y <= last; ++y) visit(y, r[i], r[i + 1], y1, y2);
      }
    }
  };
  forEachCrossing((y) => { counts[y + 1]++; });
  for (let y = 0; y < H; ++y) counts[y + 1] += counts[y];
  const xs = new Float64Array(counts[H]);
  const fillAt = Int32Array.from(counts);
  forEachCrossing((y, p, q, y1, y2) => {
    const f = (y - y1) / (y2 - y1);
    xs[fillAt[y]++] = colOf(p[0] + f * (q[0] - p[0]));
  });
  for (let y = 0; y < H; ++y) {
    const row = xs.subarray(counts[y], counts[y + 1]).sort();
    for (let k = 0; k + 1 < row.length; k += 2) {
      let x0 = Math.ceil(row[k]), x1 = Math.ceil(row[k + 1]) - 1;
      if (x0 < 0) x0 = 0;
      if (x1 > W - 1) x1 = W - 1;
      idx.fill(1, y * W + x0, x1 >= x0 ? y * W + x1 + 1 : y * W + x0);
    }
  }
}

function drawLines(idx, W, H, lines, colour) {
  const px = (lon) => Math.min(W - 1, Math.max(0, Math.floor(((lon + 180) * W) / 360)));
  const py = (lat) => Math.min(H - 1, Math.max(0, Math.floor(((90 - lat) * H) / 180)));
  for (const line of lines) {
    for (let i = 0; i + 1 < line.length; ++i) {
      let x0 = px(line[i][0]), y0 = py(line[i][1]);
      const x1 = px(line[i + 1][0]), y1 = py(line[i + 1][1]);
      const dx = Math.abs(x1 - x0), dy = -Math.abs(y1 - y0);
      const sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
      let err = dx + dy;
      for (;;) {
        idx[y0 * W + x0] = colour;
        if (x0 === x1 && y0 === y1) break;
        const e2 = 2 * err;
        if (e2 >= dy) { err += dy; x0 += sx; }
        if (e2 <= dx) { err += dx; y0 += sy; }
      }
    }
  }
}

function leb128(n, out) {
  do {
    let b = n & 127;
    n = Math.floor(n / 128);
    if (n > 0) b |= 128;
    out.push(b);
  } while (n > 0);
}

function writeRunLength(file, W, H, idx) {
  const chunks = [];
  const offsets = new Uint32Array(H + 1);
  let size = 0;
  for (let y = 0; y < H; ++y) {
    offsets[y] = size;
    const bytes = [];
    for (let x = 0; x < W;) {
      const c = idx[y * W + x];
      let end = x + 1;
      while (end < W && idx[y * W + end] === c) ++end;
      leb128(end - x, bytes);
      bytes.push(c);
      x = end;
    }
    const b = Buffer.from(bytes);
    chunks.push(b);
    size += b.length;
  }
  offsets[H] = size;
  const head = Buffer.alloc(16 + 3 * PALETTE.length);
  head.write('SRLE', 0, 'latin1');
  head.writeUInt16LE(1, 4);
  head.writeUInt16LE(PALETTE.length, 6);
  head.writeUInt32LE(W, 8);
  head.writeUInt32LE(H, 12);
  PALETTE.forEach((c, k) => { head[16 + 3 * k] = c[0]; head[17 + 3 * k] = c[1]; head[18 + 3 * k] = c[2]; });
  const index = Buffer.alloc(4 * (H + 1));
  for (let y = 0; y <= H; ++y) index.writeUInt32LE(offsets[y], 4 * y);
  const tmp = file + '.part';
  fs.writeFileSync(tmp, Buffer.concat([head, index, ...chunks]));
  fs.renameSync(tmp, file);
}

function main() {
  const [atlas, out] = process.argv.slice(2);
  if (!atlas || !out) {
    console.error('usage: make_world_maps.js ATLAS_FOLDER OUT_FOLDER');
    process.exit(2);
  }
  const land = JSON.parse(fs.readFileSync(path.join(atlas, 'land-10m.json'), 'utf8'));
  const countries = JSON.parse(fs.readFileSync(path.join(atlas, 'countries-10m.json'), 'utf8'));
  const rings = landRings(land);
  const borders = borderLines(countries);
  fs.mkdirSync(out, { recursive: true });
  for (const [name, W, H] of [['WMAPSM.RLE', 1200, 720], ['WMAPMED.RLE', 3200, 2000], ['WMAPBIG.RLE', 9600, 6000]]) {
    const idx = new Uint8Array(W * H);
    fillRings(idx, W, H, rings);
    drawLines(idx, W, H, borders, 2);
    writeRunLength(path.join(out, name), W, H, idx);
  }
}

main();
