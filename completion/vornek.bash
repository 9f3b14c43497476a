# Bash completion for vornek: its commands and options, the registers, the
# yield tools and the other tools solve computes, the schedules' kinds and flags,
# the NAME= names and the words some of them take. It needs bash alone; where
# bash-completion is installed it loads this file by the command's name from
# share/bash-completion/completions.

# Complete the word under the cursor of a vornek command line into COMPREPLY.
_vornek() {
    local line=${COMP_LINE:0:COMP_POINT}
    local -a words
    read -r -a words <<<"$line"
    local cur=""
    if [[ -n $line && ! $line =~ [[:space:]]$ ]]; then
        cur=${words[${#words[@]} - 1]}
        unset 'words[${#words[@]}-1]'
    fi
    local count=${#words[@]} command=${words[1]-}
    local names="n= i= pv= pmt= fv= adv= pmt-mode= fac= cf= amort= subtotals= for= by= ref= codes="
    # The rates of the yield tools, which only solve takes.
    [[ $command == solve ]] && names+=" rr= sfr= lbr="
    local choices=""
    COMPREPLY=()

    # A value after NAME=: the words of the names that take one.
    if [[ $count -gt 2 && $cur == *=* ]]; then
        local name=${cur%%=*} value=${cur#*=} values=""
        case $name in
            pmt-mode) values="even part-skip with-cfs" ;;
            amort) values="actuarial straight-line rule-of-78 accrued" ;;
            basis) values="actual 30/360" ;;
            periods) values="continuous" ;;
        esac
        local -a found
        read -r -a found <<<"$(compgen -W "$values" -- "$value" | tr '\n' ' ')"
        local v
        for v in "${found[@]}"; do
            # Where "=" breaks words, bash replaces only what follows it.
            if [[ ${COMP_WORDBREAKS-} == *=* ]]; then COMPREPLY+=("$v"); else COMPREPLY+=("$name=$v"); fi
        done
        return 0
    fi

    if [[ $count -le 1 ]]; then
        choices="solve schedule stats --reset --help -h --version"
    elif [[ $command == solve && $count -eq 2 ]]; then
        choices="n i pv pmt fv irr npv nfv pb mpb misf sf sfr re orlb days date price ytm accrued sl soyd db effective nominal - --help"
    elif [[ $command == schedule && $count -eq 2 ]]; then
        choices="payment partial irr --help"
    elif [[ ($command == solve && ${words[2]} != -) || $command == schedule ]]; then
        # The tools' own names.
        case $command:${words[2]} in
            solve:days) names="from= to= basis=" ;;
            solve:date) names="from= days=" ;;
            solve:price) names="settle= maturity= coupon= yield= freq= basis= redemption=" ;;
            solve:ytm) names="settle= maturity= coupon= price= freq= basis= redemption=" ;;
            solve:accrued) names="settle= maturity= coupon= freq= basis=" ;;
            solve:sl | solve:soyd) names="cost= salvage= life= year=" ;;
            solve:db) names="cost= salvage= life= year= factor=" ;;
            solve:effective) names="nominal= periods=" ;;
            solve:nominal) names="effective= periods=" ;;
        esac
        # The names not given yet, and for a schedule its flags.
        local n w given
        for n in $names; do
            given=0
            for w in "${words[@]:3}"; do [[ $w == "$n"* ]] && given=1; done
            [[ $given -eq 0 ]] && choices+=" $n"
        done
        [[ $command == schedule ]] && choices+=" --printed --csv"
        [[ $command == solve && ${words[2]} == irr ]] && choices+=" --all"
    fi
    local -a found
    read -r -a found <<<"$(compgen -W "$choices" -- "$cur" | tr '\n' ' ')"
    COMPREPLY=("${found[@]}")
    # A name ends with "=": its value follows without a blank.
    if [[ ${#COMPREPLY[@]} -gt 0 && ${COMPREPLY[*]} == *= && ${COMPREPLY[0]} == *= ]]; then
        compopt -o nospace 2>/dev/null
    fi
    return 0
}
complete -F _vornek vornek
