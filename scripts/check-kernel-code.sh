#!/usr/bin/env bash
# Checks the compiled transfer kernels: every pass function of kernels.cpp must be a scalar
# loop of its own, with no packed SIMD instruction, no call and no jump out of itself.
# Usage: check-kernel-code.sh OBJDUMP FILE  (FILE: the engine library or kernels' object)
set -euo pipefail

if [ $# -ne 2 ]; then
  echo "usage: $0 OBJDUMP FILE" >&2
  exit 2
fi
objdump=$1
file=$2

"$objdump" -d -r --no-show-raw-insn "$file" | awk '
function report(why) {
  printf "%s: %s\n    %s\n", fn, why, line
  faults++
}

# A member of an archive, or the object itself.
/:[ \t]+file format / {
  member = $1
  sub(/:$/, "", member)
  inKernels = (member ~ /kernels\.cpp\.o(bj)?$/)
  fn = ""
  next
}

/^[0-9a-f]+ <.*>:$/ {
  fn = ""
  if (!inKernels) next
  name = $0
  sub(/^[0-9a-f]+ </, "", name)
  sub(/>:$/, "", name)
  if (name ~ /Passes/) {
    fn = name
    passFunctions++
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
  if (passFunctions != 9) {
    printf "expected the 9 pass functions of kernels.cpp, found %d\n", passFunctions
    exit 1
  }
  if (faults > 0) {
    printf "%d fault(s) in the kernel pass functions\n", faults
    exit 1
  }
  printf "kernel pass functions: %d, scalar and call-free\n", passFunctions
}
'
