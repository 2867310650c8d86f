#!/usr/bin/env bash
# Checks the compiled transfer kernels: every pass function of kernels.cpp must be a scalar
# loop of its own, with no packed SIMD instruction, no call and no jump out of itself; and in
# the step loop of each dot pass the sum must take its additions one after another, 8 a step
# for the integer dot ("Int+") and 4 for double and single, never a subtotal added once.
# The latency kernel (ChaseHops, chase.cpp) must touch memory only by loads of a pointer into
# the register that addressed it, one dependent load a hop and eight (or a multiple, when the
# compiler unrolls further) a step of its main loop, with no prefetch.
# The load threads' kernels (load_kernels.cpp) are, like the pass functions, scalar loops of
# their own, with no packed SIMD instruction, no call and no jump out of themselves.
# There is a pass function for every operation on every data type, and a dot pass for every
# type: their numbers are read from the results grid (core/results_grid.h).
# The vector kernels (vector_sse2, vector_avx2, vector_avx512) must each be as many pass
# functions again, and one for each streaming variant (engine/vector_kernels.h), whose
# widest loop (four vectors of x and y a step) reaches the arrays only through registers of
# its set's width (xmm by SSE2 encodings, ymm, zmm), with no call, no jump out and no vector
# register on the stack (the 32-bit Windows stack is not aligned for them); a dot keeps four
# or more partial sums through that loop; the streaming variants store with movnt and fence
# with sfence, the others never use movnt; and nothing in a set's object uses registers of a
# wider set (no VEX encoding in SSE2, no zmm or mask register in AVX2).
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
vectorHeader=$(dirname "$0")/../engine/vector_kernels.h
streaming=$(sed -n 's/^constexpr int32_t streamingKernels = \([0-9][0-9]*\);$/\1/p' "$vectorHeader")
if [ -z "$streaming" ]; then
  echo "$vectorHeader: no streamingKernels line to read the streaming variants' count from" >&2
  exit 2
fi

"$objdump" -d -r --no-show-raw-insn "$@" | awk -v passesWanted=$((operations * types)) \
  -v dotsWanted="$types" -v streamingWanted="$streaming" '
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

# An access to x or y: a memory operand through a register other than rip, the stack pointer
# or the frame pointer (when the function keeps one); neither padding nor lea.
function arrayAccess(i,   text) {
  if (insOp[i] ~ /^(nop|lea)/ || insArgs[i] ~ /^nop/) return 0
  text = insArgs[i]
  if (text !~ /\(%/ || text ~ /\(%rip\)/ || text ~ /\(%[er]sp[,)]/) return 0
  if (framePointer && text ~ /\(%[er]bp[,)]/) return 0
  return 1
}

# A vector pass function, at its end.
function checkVector(   i, k, n, part, best, reads, from, width, nt, stores, first, r, carried, reading) {
  if (!vectorFn) return
  width = vectorSet == "SSE2" ? "xmm" : vectorSet == "AVX2" ? "ymm" : "zmm"
  if (stackVectors > 0) {
    printf "%s: %d vectors moved to or from the stack\n", fn, stackVectors
    faults++
  }
  if (streamingFn && fences == 0) { printf "%s: streaming stores without sfence\n", fn; faults++ }
  if (!streamingFn && streams > 0) { printf "%s: non-temporal store in a plain kernel\n", fn; faults++ }
  # The step loop: the shortest loop with the array accesses of a step.
  best = -1
  for (i = 1; i <= insCount; i++) {
    if (insTarget[i] == "" || !(insTarget[i] in insIndex)) continue
    from = insIndex[insTarget[i]]
    if (from > i || (best >= 0 && i - from >= best)) continue
    reads = 0
    for (k = from; k <= i; k++) reads += arrayAccess(k)
    if (reads < vectorWant) continue
    best = i - from
    loopFrom = from
    loopTo = i
  }
  if (best < 0) {
    printf "%s: no loop with the %d array accesses of four vectors of x and y\n", fn, vectorWant
    faults++
    return
  }
  nt = 0; stores = 0
  split("", first)
  for (i = loopFrom; i <= loopTo; i++) {
    n = operands(insArgs[i], part)
    if (arrayAccess(i)) {
      if (insArgs[i] !~ ("%" width "[0-9]") || (vectorSet == "SSE2" && insOp[i] ~ /^v/)) {
        printf "%s: an array access of its step loop not through %s registers: %s %s\n", fn, width, insOp[i], insArgs[i]
        faults++
      }
      if (part[n] ~ /\(%/) {
        stores++
        if (insOp[i] ~ /^v?movnt/) nt++
      }
    }
    # The registers read before they are written in the loop carry values from step to step.
    for (k = 1; k <= n; k++) {
      if (part[k] !~ /^%[xyz]mm/) continue
      r = reg(part[k])
      reading = (k < n) || (n == 2 && insOp[i] !~ /^v/ && insOp[i] !~ /^mov/)
      if (!(r in first)) first[r] = reading
    }
  }
  if (streamingFn && (nt < 4 || nt != stores)) {
    printf "%s: %d of the %d stores of its step loop non-temporal, expected all and at least 4\n", fn, nt, stores
    faults++
  }
  if (vectorDot) {
    carried = 0
    for (r in first) carried += first[r]
    if (carried < 4) {
      printf "%s: %d partial sums through its step loop, expected 4 or more\n", fn, carried
      faults++
    } else vectorDotsChecked++
  }
  vectorChecked++
}

function startFunction() {
  checkChain()
  checkChase()
  checkVector()
  vectorFn = 0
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
  inLoads = (member ~ /load_kernels\.cpp\.o(bj)?$/)
  startFunction()
  vectorSet = ""
  if (member ~ /vector_sse2\.cpp\.o(bj)?$/) vectorSet = "SSE2"
  if (member ~ /vector_avx2\.cpp\.o(bj)?$/) vectorSet = "AVX2"
  if (member ~ /vector_avx512\.cpp\.o(bj)?$/) vectorSet = "AVX-512"
  fn = ""
  next
}

/^[0-9a-f]+ <.*>:$/ {
  startFunction()
  fn = ""
  if (inLoads) {
    fn = $0
    sub(/^[0-9a-f]+ </, "", fn)
    sub(/>:$/, "", fn)
    loadFunctions++
    lastWasJump = 0
    next
  }
  if (!inKernels && vectorSet == "") next
  name = $0
  sub(/^[0-9a-f]+ </, "", name)
  sub(/>:$/, "", name)
  if (vectorSet != "") {
    if (name ~ /Passes/) {
      fn = name
      vectorFn = 1
      vectorPasses[vectorSet]++
      streamingFn = (name ~ /Streaming/)
      vectorStreaming[vectorSet] += streamingFn
      vectorDot = (name ~ /DotPasses/)
      vectorDots[vectorSet] += vectorDot
      # Array operands of a step: 8 loads for a dot, 4 loads and 4 stores for a copy, 8
      # loads and 4 stores for an add.
      vectorWant = (name ~ /AddPasses/) ? 12 : 8
      stackVectors = 0; fences = 0; streams = 0; framePointer = 0
    }
    lastWasJump = 0
    next
  }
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

# Nothing in the object of a set may need a wider set than its own.
vectorSet != "" && /^ *[0-9a-f]+:\t/ {
  text = $0
  sub(/^ *[0-9a-f]+:\t/, "", text)
  sub(/[ \t]*[#<].*$/, "", text)
  if (vectorSet == "SSE2" && (text ~ /^v/ || text ~ /%[yz]mm|%k[0-7]/) ||
      vectorSet == "AVX2" && text ~ /%zmm|%k[0-7]|%[xy]mm(1[6-9]|2[0-9]|3[01])/) {
    printf "%s: an instruction beyond %s: %s\n", member, vectorSet, text
    faults++
  }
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
    if (op ~ /^rep/ && word[2] !~ /^ret/) report("string instruction (an inlined library copy)")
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

  if (vectorFn) {
    if (op ~ /^v?movnt/) streams++
    if (op == "sfence") fences++
    if (op ~ /^mov/ && rest ~ /^%[er]sp,%[er]bp$/) framePointer = 1
    # A whole vector to or from the stack (a scalar element in an xmm register needs no
    # alignment).
    if ((rest ~ /%[yz]mm/ || rest ~ /%xmm/ && op !~ /(s[sd]|^v?mov[dq])$/) &&
        (rest ~ /\(%[er]sp[,)]/ || framePointer && rest ~ /\(%[er]bp[,)]/)) stackVectors++
    next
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
  if (loadFunctions == 0) {
    printf "expected the functions of load_kernels.cpp, found none\n"
    exit 1
  }
  split("SSE2 AVX2 AVX-512", sets, " ")
  for (k = 1; k <= 3; k++) {
    if (vectorPasses[sets[k]] != passesWanted + streamingWanted || vectorDots[sets[k]] != dotsWanted ||
        vectorStreaming[sets[k]] != streamingWanted) {
      printf "expected the %d pass functions of the %s kernels (%d dot, %d streaming), found %d (%d, %d)\n", passesWanted + streamingWanted, sets[k], dotsWanted, streamingWanted, vectorPasses[sets[k]], vectorDots[sets[k]], vectorStreaming[sets[k]]
      exit 1
    }
  }
  if (faults > 0) {
    printf "%d fault(s) in the kernel pass functions\n", faults
    exit 1
  }
  printf "kernel pass functions: %d, scalar and call-free; dot sums in one chain: %d; chase: %d load a hop; load kernels: %d, scalar and call-free\n", passFunctions, chainsChecked, chaseChecked, loadFunctions
  printf "vector pass functions: %d (SSE2, AVX2, AVX-512: %d each), step loops at their width, call-free, no vector on the stack; dots with 4 or more partial sums: %d; streaming: %d with movnt stores and sfence\n", vectorChecked, passesWanted + streamingWanted, vectorDotsChecked, 3 * streamingWanted
}
'
