#!/usr/bin/env bash
# The kernel code check fails for each kind of fault a vector kernel can have: the kernels as
# they are pass, then a copy of their sources changed in one place (or compiled with other
# flags) fails, case by case, with the check naming the fault.
# Usage: kernel_code_test.sh SOURCE-ROOT CXX OBJDUMP SCALAR-FLAGS VECTOR-FLAGS
# (the flag lists as one argument each, space-separated)
set -uo pipefail

root=$1
cxx=$2
objdump=$3
read -r -a scalarFlags <<<"$4"
read -r -a vectorFlags <<<"$5"
check=$root/scripts/check-kernel-code.sh
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

compile() {  # source object flags...
  local source=$1 object=$2
  shift 2
  "$cxx" -std=c++17 "$@" -I"$work/tree" -c "$work/tree/engine/$source" -o "$work/objects/$object" \
    2>"$work/compile-$source.log"
}

# Builds the kernel objects from the copy in $work/tree (the scalar ones once, as no case
# changes them), the vector ones with the set's flag or, for the set named in $1, with the
# flags in $2 instead.
build() {
  local odd=${1:-} oddFlags=${2:-}
  rm -f "$work"/objects/vector_*
  if [ ! -f "$work/objects/chase.cpp.o" ]; then
    mkdir -p "$work/objects"
    compile kernels.cpp kernels.cpp.o "${scalarFlags[@]}" &&
      compile chase.cpp chase.cpp.o "${scalarFlags[@]}" &&
      compile load_kernels.cpp load_kernels.cpp.o "${scalarFlags[@]}" || return 1
  fi
  local set flag pids=() failed=0
  for set in sse2:-msse2 avx2:-mavx2 avx512:-mavx512f; do
    flag=${set#*:}
    set=${set%%:*}
    if [ "$set" = "$odd" ]; then
      read -r -a extra <<<"$oddFlags"
    else
      extra=("${vectorFlags[@]}" "$flag")
    fi
    compile "vector_$set.cpp" "vector_$set.cpp.o" "${extra[@]}" &
    pids+=($!)
  done
  for pid in "${pids[@]}"; do wait "$pid" || failed=1; done
  return $failed
}

fresh() {
  rm -rf "$work/tree"
  mkdir -p "$work/tree"
  cp -r "$root/core" "$root/engine" "$work/tree/"
}

run_check() {
  bash "$check" "$objdump" "$work"/objects/*.o >"$work/out" 2>&1
}

fresh
if ! build; then
  echo "FAIL: the kernels as they are do not compile"
  cat "$work"/compile-*.log
  failures=$((failures + 1))
elif ! run_check; then
  echo "FAIL: the kernels as they are do not pass"
  cat "$work/out"
  failures=$((failures + 1))
fi

# what is changed | file | sed expression ("" for none) | set compiled otherwise | its flags |
# what the check must name
cases='
one partial sum|engine/vector_loops.h|s/s\([123]\) = Lanes::Add(s[123],/s\1 = Lanes::Add(s0,/|||partial sums through its step loop
no fence|engine/vector_loops.h|s/if constexpr (streaming) Lanes::FenceStreams();//|||streaming stores without sfence
plain stores when streaming|engine/vector_loops.h|s/Lanes::Stream(p, v);/Lanes::Store(p, v);/|||stores of its step loop non-temporal
streaming stores in a plain kernel|engine/vector_loops.h|s/Lanes::Store(p, v);/Lanes::Stream(p, v);/|||non-temporal store in a plain kernel
SSE2 code in AVX encodings|||sse2|VECTOR -msse2 -mavx|an instruction beyond SSE2
calls and vectors on the stack|||avx2|-O0 -mavx2|call
vectors on the stack|||avx512|-O0 -mavx512f|moved to or from the stack
'
# Cases whose change is a whole file, named "SET=OTHER": the kernels of SET are those of
# OTHER under the name of SET's table.
cases+='AVX2 kernels of SSE2 width|avx2=sse2||||not through ymm registers
AVX-512 code in the AVX2 kernels|avx2=avx512||avx2|VECTOR -mavx512f|an instruction beyond AVX2
'

while IFS='|' read -r what file expression odd oddFlags expected; do
  [ -z "$what" ] && continue
  fresh
  if [[ $file == *=* ]]; then
    sed "s/${file#*=}KernelSet/${file%=*}KernelSet/" "$root/engine/vector_${file#*=}.cpp" \
      >"$work/tree/engine/vector_${file%=*}.cpp"
  elif [ -n "$expression" ]; then
    sed -i "$expression" "$work/tree/$file"
    if cmp -s "$root/$file" "$work/tree/$file"; then
      echo "FAIL: $what: the change does not apply to $file"
      failures=$((failures + 1))
      continue
    fi
  fi
  oddFlags=${oddFlags/VECTOR/${vectorFlags[*]}}
  if ! build "$odd" "$oddFlags"; then
    echo "FAIL: $what: does not compile"
    cat "$work"/compile-*.log
    failures=$((failures + 1))
  elif run_check; then
    echo "FAIL: $what: the check passes"
    failures=$((failures + 1))
  elif ! grep -q -- "$expected" "$work/out"; then
    echo "FAIL: $what: the check does not say \"$expected\""
    head -5 "$work/out"
    failures=$((failures + 1))
  else
    echo "ok: $what"
  fi
done <<<"$cases"

if [ "$failures" -gt 0 ]; then
  echo "$failures case(s) failed"
  exit 1
fi
echo "kernel code check: every fault case caught"
