# fenk's hook for PowerShell: defines dir, which runs fenk and acts on its
# answer, and its alias d. What fenk answers, with which status, is written
# down in fenk's sources, src/protocol.h: a directory to change to, a file
# to edit (status 2), or nothing when nothing was chosen. Every name the
# hook adds starts with _fenk, but dir and d.
#
# Evaluating the hook calls no cmdlet: the first call of one loads its
# module, which would add a quarter of a second to the shell's start.

# The built-in alias dir would hide the function. Setting an alias to $null
# removes it, and does nothing where there is none (the hook evaluated a
# second time). Reading the alias first, or removing it through the
# provider's item interface, costs a fresh shell some 30 milliseconds more,
# and catching an error some 20. An alias dir that its owner made read-only
# or constant stays, and PowerShell says why.
${alias:dir} = $null

# dir [ARG...]: fenk with the arguments, then the change of directory, or
# the editor on the list file.
#
# dir is the user's at the prompt alone. PowerShell reads the profile for
# scripts too, and runs a script started at the prompt in the session: a
# script, a function or a script block gets Get-ChildItem for dir, with its
# arguments and input, as it would without the hook.
#
# dir's body is fenk's file dir.ps1, which fenk gives on dir's first call
# at the prompt (_FENK_PART): parsing it takes a fresh shell some 50
# milliseconds of processor time, which every start of the shell would
# pay. The body takes the place of this function: PowerShell changes a
# function where it finds it, in whatever scope defined it. Then it runs as
# dir, by name, with the same arguments and input, told that the call is
# the prompt's.
function dir {
    if ($MyInvocation.CommandOrigin -ne 'Runspace') {
        if ($MyInvocation.ExpectingInput) { $input | Get-ChildItem @args } else { Get-ChildItem @args }
        return
    }
    # fenk is looked up as a program, never in the current folder, and
    # started from "/", as the folder here may be gone. One that cannot be
    # run is reported, even where errors stop the user's commands, and dir
    # goes on as when nothing was chosen; a later call asks again.
    $body = $null
    try {
        $run = [Diagnostics.ProcessStartInfo]::new((Get-Command -Name fenk -CommandType Application -TotalCount 1 -ErrorAction Stop).Source)
        $run.WorkingDirectory = '/'
        $run.UseShellExecute = $false
        $run.RedirectStandardOutput = $true
        $run.Environment['_FENK_PART'] = 'dir.ps1'
        $p = [Diagnostics.Process]::Start($run)
        $body = $p.StandardOutput.ReadToEnd()
        $p.WaitForExit()
        $p.Dispose()
    } catch {
        Write-Error -Exception $_.Exception -Category ObjectNotFound -TargetObject fenk -ErrorAction Continue
    }
    $global:LASTEXITCODE = 0
    if (-not $body) {
        # As when nothing was chosen, Push-Location alone stays where it is;
        # fenk's absence is said already.
        Push-Location -ErrorAction Ignore
        return
    }
    ${function:dir} = [scriptblock]::Create($body)
    # Called from a line of its own, dir's errors show as at the prompt, not
    # with this line.
    $_fenk_prompt = $true
    if ($MyInvocation.ExpectingInput) {
        $input | & ([scriptblock]::Create('$input | dir @args')) @args
    } else {
        & ([scriptblock]::Create('dir @args')) @args
    }
}

# d for dir. An alias names a command without arguments: there is no d. for
# "dir ." nor d.. for "dir ..".
${alias:d} = 'dir'
