# fenk's hook for PowerShell: defines dir and its alias d.
# fenk prints a file to edit with status 2, nothing when nothing was chosen,
# and otherwise the directory to change to.

# The built-in alias dir would hide the function; it is gone already when the
# hook is evaluated a second time.
Remove-Alias -Name dir -Force -ErrorAction Ignore

function dir {
    # Every argument reaches a program as it is, whatever the user prefers.
    $PSNativeCommandArgumentPassing = 'Standard'

    # PowerShell expands "*", "?" and "[" in a program's argument against the
    # files here unless the argument stands in quotes, even one taken from a
    # variable: each one is passed as "$($argv[i])", unchanged. A leading "~"
    # is the home, as PowerShell reads it in any program's argument.
    $argv = @(foreach ($a in $args) {
            $a = "$a"
            if ($a -eq '~' -or $a.StartsWith('~/')) { $HOME + $a.Substring(1) } else { $a }
        })
    # fenk's status 2 is an answer, never an error.
    $run = 'param($argv, $file) $PSNativeCommandUseErrorActionPreference = $false; fenk'
    for ($i = 0; $i -lt $argv.Count; $i++) { $run += ' "$($argv[{0}])"' -f $i }
    $run += ' > $file'

    # The output goes through a file, byte for byte: captured in a variable it
    # would be cut into lines at carriage returns too, which a path may hold.
    # A fenk that cannot be run is reported, even where errors stop the
    # user's commands, and dir goes on as when nothing was chosen.
    $stat = 0
    $out = ''
    $file = New-TemporaryFile
    try {
        $global:LASTEXITCODE = 0
        & ([scriptblock]::Create($run)) $argv $file.FullName
        $stat = $LASTEXITCODE
        $out = [IO.File]::ReadAllText($file.FullName).TrimEnd("`n")
    } catch {
        Write-Error -ErrorRecord $_ -ErrorAction Continue
    } finally {
        Remove-Item -LiteralPath $file.FullName -Force -ErrorAction Ignore
    }

    # PowerShell reads "~", "name:" and a leading "-" or "+" in a relative
    # path as the home, a drive or an option: "./" keeps it a path.
    $target = if ($out.StartsWith('/')) { $out } else { "./$out" }

    if ($stat -eq 2) {
        # EDITOR is a command line, as other tools take it ("code --wait"),
        # read as PowerShell reads one. Without one: notepad where there is
        # one, else vi.
        $editor = $env:EDITOR
        if (-not $editor) {
            $editor = if (Get-Command notepad -ErrorAction Ignore) { 'notepad' } else { 'vi' }
        }
        $edit = [scriptblock]::Create("& $editor @args")
        if ($out) { & $edit $target } else { & $edit }
        return
    }
    # An empty output is no path: Push-Location alone stays where it is.
    if (-not $out) {
        Push-Location
        return
    }
    # PowerShell takes "\" in a path for "/": it would enter another
    # directory, or none.
    if ($out.Contains('\')) {
        Write-Error -Category InvalidArgument -TargetObject $out "PowerShell cannot enter a directory whose path holds '\': $out"
        return
    }
    # -LiteralPath takes "[" and "*" in a path as they are.
    Push-Location -LiteralPath $target
}

Set-Alias -Name d -Value dir
# Set-Alias -Name d. -Value 'dir .'
# Set-Alias -Name d.. -Value 'dir ..'
