#!/usr/bin/env bash
# Checks the compiled transfer kernels: every pass function of kernels.cpp must be a scalar
# loop of its own, with no packed SIMD instruction, no call and no jump out of itself; and in
# the step loop of each dot pass the sum must take its additions one after another, 8 a step
# for the integer dot ("Int+") and 4 for double and single, never a subtotal added once.
# The latency kernel (ChaseHops, chase.cpp) must touch memory only by loads of a pointer into
# the register that addressed it, one dependent load a hop and eight (or a multiple, when the
# compiler unrolls further) a step of its main loop, with no prefetch.
# There is a pass function for every operation on every data type, and a dot pass for every
# type: their numbers are read from the results grid (core/results_grid.h).
# Usage: check-kernel-code.sh OBJDUMP FILE...  (the engine library, or the kernels' objects)
set -euo pipefail

if [ $# -lt 2 ]; then
  echo "usage: $0 OBJDUMP FILE..." >&2
  exit 2
fi
objdump=$1
shift

grid=$(dirname "$0")/../core/results_grid.h
operations=$(sed -n 's/^const int32_t resultOperations = \([0-9][0-9]*\);$/\1/p' "$grid")
types=$(sed -n 's/^const int32_t resultTypes = \([0-9][0-9]*\);$/\1/p' "$grid")
if [ -z "$operations" ] || [ -z "$types" ]; then
  echo "$grid: no resultOperations or resultTypes line to read the kernels' count from" >&2
  exit 2
fi

"$objdump" -d -r --no-show-raw-insn "$@" | awk -v passesWanted=$((operations * types)) \
  -v dotsWanted="$types" '
function report(why) {
  printf "%s: %s\n    %s\n", fn, why, line
  faults++
}

# A register by its architectural name, so that %eax and %rax are one; "" for memory or an
# immediate.
function reg(operand,   r) {
  if (operand !~ /^%/) return ""
  r = substr(operand, 2)
  if (r ~ /^[xyz]mm[0-9]+$/) return substr(r, 2)
  if (r ~ /^r[0-9]+[dwb]?$/) { sub(/[dwb]$/, "", r); return r }
  if (r ~ /^[re]?[abcd]x$/) return substr(r, length(r) - 1, 1)
  if (r ~ /^[abcd][lh]$/) return substr(r, 1, 1)
  sub(/^[re]/, "", r)
  sub(/l$/, "", r)
  return r
}

# Splits AT&T operands at the commas outside parentheses.
function operands(text, part,   n, depth, i, ch, cur) {
  n = 0; depth = 0; cur = ""
  for (i = 1; i <= length(text); i++) {
    ch = substr(text, i, 1)
    if (ch == "(") depth++
    if (ch == ")") depth--
    if (ch == "," && depth == 0) { part[++n] = cur; cur = ""; continue }
    cur = cur ch
  }
  if (cur != "") part[++n] = cur
  return n
}

# Follows a value that register `start` holds at the top of the step loop through its body:
# an addition with a holder as source or destination makes its destination the one holder
# (counted in chainAdds); a register copy adds a holder; any other write to a holder drops
# it. Returns 1 when `start` holds the result at the back edge, the value carried from step
# to step; chainBad is set when the value also takes an immediate (a pointer or a counter).
function follow(start,   i, n, part, src, dst, held, k, lregs) {
  split("", held)
  held[start] = 1
  chainAdds = 0
  chainBad = 0
  for (i = loopFrom; i <= loopTo; i++) {
    n = operands(insArgs[i], part)
    if (insOp[i] ~ /^(cmp|test|ucomis|comis|push|j|nop|prefetch)/ || n == 0) continue
    dst = reg(part[n])
    src = n >= 2 ? reg(part[1]) : ""
    if (insOp[i] ~ /^add[lq]?$|^adds[sd]$/ && n == 2 && dst != "") {
      if ((src != "" && src in held) || dst in held) {
        if (part[1] ~ /^\$/) chainBad = 1
        chainAdds++
        split("", held)
        held[dst] = 1
      }
      continue
    }
    if (insOp[i] ~ /^lea/ && dst != "") {
      lregs = part[1]
      gsub(/[^%a-z0-9]+/, " ", lregs)
      k = split(lregs, lpart, " ")
      hit = 0
      for (j = 1; j <= k; j++) if (reg(lpart[j]) != "" && reg(lpart[j]) in held) hit = 1
      if (hit) {
        if (k < 2) chainBad = 1
        chainAdds++
        split("", held)
        held[dst] = 1
      } else if (dst in held) {
        delete held[dst]
      }
      continue
    }
    if (insOp[i] ~ /^mov/ && n == 2 && src != "" && src in held && dst != "") {
      held[dst] = 1
      continue
    }
    if (insOp[i] ~ /^(inc|dec|neg|not)/ && dst in held) chainBad = 1
    if (dst != "" && dst in held) delete held[dst]
  }
  return (start in held)
}

# Memory operands addressed through a register other than rip: the array reads.
function arrayReads(from, to,   i, k, n, part, reads) {
  reads = 0
  for (i = from; i <= to; i++) {
    n = operands(insArgs[i], part)
    for (k = 1; k <= n; k++) if (part[k] ~ /\(%/ && part[k] !~ /\(%rip\)/) reads++
  }
  return reads
}

# At the end of a dot pass function: the step loop is the body of the shortest backward jump that
# reads the eight elements of a step; exactly one register must carry the sum through it,
# with the expected number of additions.
function checkChain(   i, span, best, r, carriers, found, got) {
  if (fn == "" || want == 0) return
  best = -1
  for (i = 1; i <= insCount; i++) {
    if (insTarget[i] == "" || !(insTarget[i] in insIndex)) continue
    span = i - insIndex[insTarget[i]]
    if (span < 0 || (best >= 0 && span >= best)) continue
    if (arrayReads(insIndex[insTarget[i]], i) < 8) continue
    best = span
    loopTo = i
    loopFrom = insIndex[insTarget[i]]
  }
  if (best < 0) {
    printf "%s: no step loop found\n", fn
    faults++
    return
  }
  split("", carriers)
  found = 0
  for (i = loopFrom; i <= loopTo; i++) {
    n = operands(insArgs[i], part)
    for (k = 1; k <= n; k++) {
      r = reg(part[k])
      if (r == "" || r in carriers) continue
      carriers[r] = 1
      name = part[k]
      if (follow(r) && chainAdds > 0 && !chainBad) {
        found++
        got = chainAdds
        gotReg = name
      }
    }
  }
  if (found != 1) {
    printf "%s: %d registers carry a sum through the step loop, expected 1\n", fn, found
    faults++
  } else if (got != want) {
    printf "%s: %d additions into the sum (%s) a step, expected %d in one chain\n", fn, got, gotReg, want
    faults++
  } else {
    chainsChecked++
  }
}

# The chase: within its loops every memory operand is the source of a load into the register
# it names (outside them the stack may hold the arguments of a 32-bit build), and the loop that
# holds the most loads holds eight, or a multiple of eight.
function checkChase(   i, k, n, part, best, loads, start, inLoop) {
  if (fn == "" || !chase) return
  split("", inLoop)
  for (i = 1; i <= insCount; i++) {
    if (insTarget[i] == "" || !(insTarget[i] in insIndex)) continue
    start = insIndex[insTarget[i]]
    for (k = start; k <= i; k++) inLoop[k] = 1
  }
  for (i = 1; i <= insCount; i++) {
    # Padding, also behind a second prefix ("data16 cs nopw").
    if (insOp[i] ~ /^nop/ || insArgs[i] ~ /^nop/) continue
    if (insOp[i] ~ /^prefetch/) { printf "%s: prefetch instruction\n", fn; faults++; continue }
    if (insArgs[i] !~ /\(/ || insOp[i] ~ /^lea/) continue
    if (!(i in inLoop) && insArgs[i] ~ /\(%[er]sp\)/) continue
    n = operands(insArgs[i], part)
    if (!(insOp[i] ~ /^mov[lq]?$/ && n == 2 && part[1] ~ /^\(%[a-z0-9]+\)$/ &&
          reg(substr(part[1], 2, length(part[1]) - 2)) == reg(part[2]))) {
      printf "%s: a memory access that is no dependent load: %s %s\n", fn, insOp[i], insArgs[i]
      faults++
    }
  }
  best = 0
  for (i = 1; i <= insCount; i++) {
    if (insTarget[i] == "" || !(insTarget[i] in insIndex)) continue
    start = insIndex[insTarget[i]]
    if (start > i) continue
    loads = 0
    for (k = start; k <= i; k++) loads += insOp[k] ~ /^mov/ && insArgs[k] ~ /^\(/
    if (loads > best) best = loads
  }
  # The compiler may unroll the step loop further; the loads stay one a hop.
  if (best < 8 || best % 8 != 0) {
    printf "%s: %d loads a step of its main loop, expected a multiple of 8\n", fn, best
    faults++
  } else chaseChecked++
}

function startFunction() {
  checkChain()
  checkChase()
  chase = 0
  insCount = 0
  want = 0
  split("", insIndex)
}

# A member of an archive, or the object itself.
/:[ \t]+file format / {
  member = $1
  sub(/:$/, "", member)
  inKernels = (member ~ /(kernels|chase)\.cpp\.o(bj)?$/)
  startFunction()
  fn = ""
  next
}

/^[0-9a-f]+ <.*>:$/ {
  startFunction()
  fn = ""
  if (!inKernels) next
  name = $0
  sub(/^[0-9a-f]+ </, "", name)
  sub(/>:$/, "", name)
  if (name ~ /ChaseHops/) {
    fn = name
    chase = 1
    chaseFunctions++
  }
  if (name ~ /Passes/) {
    fn = name
    passFunctions++
    # Mangled names: IntDotPasses, and DotPasses<double ...> (Id) or <float ...> (If).
    if (name ~ /IntDotPasses/) want = 8
    else if (name ~ /DotPassesI[df]/) want = 4
    if (want) dotFunctions++
  }
  lastWasJump = 0
  next
}

fn == "" { next }

# A relocation belongs to the instruction above it; on a jump it means a jump elsewhere.
/^[ \t]+[0-9a-f]+: [A-Za-z_0-9]+[ \t]/ && !/^ *[0-9a-f]+:\t[a-z]/ {
  if (lastWasJump) report("jumps out of the function")
  next
}

/^ *[0-9a-f]+:\t/ {
  line = $0
  text = $0
  sub(/^ *[0-9a-f]+:\t/, "", text)
  sub(/[ \t]*#.*$/, "", text)
  count = split(text, word, /[ \t]+/)
  op = word[1]
  rest = ""
  for (i = 2; i <= count; i++) rest = rest word[i]
  if (op ~ /^(rep|repz|repe|repnz|repne|lock|cs|ds|es|ss|data16|notrack|bnd)$/) {
    if (op ~ /^rep/) report("string instruction (an inlined library copy)")
    op = word[2]
    rest = ""
    for (i = 3; i <= count; i++) rest = rest word[i]
  }
  lastWasJump = (op ~ /^j/)
  insCount++
  insOp[insCount] = op
  insArgs[insCount] = rest
  insTarget[insCount] = ""
  at = line
  sub(/^ */, "", at)
  sub(/:.*$/, "", at)
  insIndex[at] = insCount
  if (op ~ /^j/ && rest ~ /^[0-9a-f]+</) {
    insTarget[insCount] = rest
    sub(/<.*$/, "", insTarget[insCount])
  }

  if (op ~ /^nop/) next
  if (op ~ /^call/) { report("call"); next }
  if (op ~ /^j/) {
    if (rest ~ /^\*/) { report("indirect jump"); next }
    target = rest
    if (sub(/^[0-9a-f]+</, "", target)) {
      sub(/(\+0x[0-9a-f]+)?>$/, "", target)
      if (target != fn) report("jumps out of the function")
    }
    next
  }
  if (op ~ /^(movs|stos|lods|cmps|scas)[bwlqd]?$/ && rest !~ /%xmm/) {
    report("string instruction"); next
  }

  # Zeroing a register by xor with itself is no vector work.
  split(rest, operand, ",")
  if (op ~ /^(pxor|xorps|xorpd)$/ && operand[1] == operand[2] && rest !~ /\(/) next

  if (op ~ /^v/ && rest ~ /%[xyz]mm/) { report("vector (AVX) instruction"); next }
  if (rest ~ /%mm[0-7]/) { report("MMX instruction"); next }
  if (op ~ /^p/ && rest ~ /%xmm/) { report("packed integer instruction"); next }
  if (op ~ /^(add|sub|mul|div|min|max|sqrt|rcp|rsqrt|and|andn|or|xor|hadd|hsub|addsub|cmp[a-z]*|round|dp|blend|blendv|shuf|unpckh|unpckl|movmsk|movntp|movhp|movlhp|movhlp)p[sd]$/ ||
      op ~ /^cvtt?(dq2p|pd2|ps2|pi2|p[sd]2pi|p[sd]2dq)/ || op ~ /^(movddup|movsldup|movshdup|lddqu|movntdq)$/) {
    report("packed floating-point instruction"); next
  }
  if (op ~ /^(movap[sd]|movup[sd]|movdq[au])$/ && rest ~ /\(/) {
    report("packed load or store"); next
  }
}

END {
  startFunction()
  if (passFunctions != passesWanted) {
    printf "expected the %d pass functions of kernels.cpp, found %d\n", passesWanted, passFunctions
    exit 1
  }
  if (dotFunctions != dotsWanted) {
    printf "expected the %d dot pass functions of kernels.cpp, found %d\n", dotsWanted, dotFunctions
    exit 1
  }
  if (chaseFunctions != 1) {
    printf "expected the chase function of chase.cpp, found %d\n", chaseFunctions
    exit 1
  }
  if (faults > 0) {
    printf "%d fault(s) in the kernel pass functions\n", faults
    exit 1
  }
  printf "kernel pass functions: %d, scalar and call-free; dot sums in one chain: %d; chase: %d load a hop\n", passFunctions, chainsChecked, chaseChecked
}
'
